/*
 * No hook has an effect, so call order is free.
 */
#include "core/services/AdjustHelper.h"

void AdjustHelper::start() {}

void AdjustHelper::didStartGame() {}

void AdjustHelper::didViewInsterstitial() {}

void AdjustHelper::didFinishStage(int /*stage*/) {}
