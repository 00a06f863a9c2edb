#include "core/services/GAHelper.h"

void GAHelper::start() {}

void GAHelper::addDesignEvent(std::string /*eventId*/) {}

void GAHelper::addDesignEvent(std::string /*eventId*/, int /*value*/) {}

void GAHelper::addProgressEvent(GAProgressType /*status*/, int /*stage*/, int /*count1*/, int /*count2*/) {}

void GAHelper::addResourceEvent(GAResourceType /*flow*/, std::string /*currency*/, int /*amount*/,
                                std::string /*itemType*/, std::string /*itemId*/) {}

void GAHelper::checkRichUser() {}

void GAHelper::setRichUser() {}
