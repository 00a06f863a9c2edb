/*
 * Runs the base setup, then puts this folder's data first in the file search.
 */
#include "UiFixture.h"

void UiTest::SetUp() {
    ScreenTest::SetUp();
    searchFirstIn(std::string(SKERRIN_SOURCE_DIR) + "/tests/core/ui/data");
}
