// The multiplier pop-up: the owned vehicles' multiplier as it was when the pop-up was made, its
// texts, and the veil that closes it.
#include <gtest/gtest.h>

#include "catalogue/VehicleConfig.h"
#include "common/ScreenFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "rewards/MultiplierLayer.h"
#include "rewards/MultiplierNode.h"

namespace {

// Opens the multiplier pop-up over the running scene, reads the texts of its panel, and closes it
// by a tap or the back key. The helper hands the new layer to the scene, so a test that looks at
// the layer after it has closed takes a reference of its own first. Purchases are made on the
// shared vehicle catalogue and must precede the opening to show in the value.
class MultiplierLayerTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        useSheets({"form.plist"});
    }
    MultiplierLayer* open() {
        MultiplierLayer* layer = MultiplierLayer::create();
        if (layer) scene()->addChild(layer, 6);
        return layer;
    }
};

TEST_F(MultiplierLayerTest, OnlyTheBoatOwnedReadsOneHundredPercent) {
    MultiplierLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    MultiplierNode* panel = layer->getPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLabel(MultiplierNode::kValueTag)->getString(), "100%");
    EXPECT_EQ(panel->getLabel(MultiplierNode::kTitleTag)->getString(), "Score multiplier");
    EXPECT_NE(panel->getLabel(MultiplierNode::kMessageTag)->getString(), "MENU_MULTIPLIER_MESSAGE");
    EXPECT_FLOAT_EQ(panel->getLabel(MultiplierNode::kMessageTag)->getMaxLineWidth(),
                    0.8f * panel->getContentSize().width);
    const engine::Size window = layer->getContentSize();
    EXPECT_EQ(panel->getPosition(), engine::Vec2(0.5f * window.width, 0.5f * window.height));
}

TEST_F(MultiplierLayerTest, TheValueIsTheOneOfTheMomentItOpened) {
    VehicleConfig::getVehicle(VehicleType::Shark)->setIsPurchased(true);
    const int before = VehicleConfig::getMultiplierSumPercentage();
    // The sum must already differ from the plain 100, or the label could match without having
    // followed the purchase.
    ASSERT_GT(before, 100);
    MultiplierLayer* layer = open();
    const std::string shown = std::to_string(before) + "%";
    EXPECT_EQ(layer->getPanel()->getLabel(MultiplierNode::kValueTag)->getString(), shown);
    // A vehicle bought while it is open leaves it as it was.
    VehicleConfig::getVehicle(VehicleType::Yacht)->setIsPurchased(true);
    // Makes sure the second purchase really moved the sum; otherwise an unchanged label would
    // prove nothing.
    ASSERT_NE(VehicleConfig::getMultiplierSumPercentage(), before);
    advance(0.5);
    EXPECT_EQ(layer->getPanel()->getLabel(MultiplierNode::kValueTag)->getString(), shown);
}

TEST_F(MultiplierLayerTest, ATapAnywhereClosesIt) {
    // Closing takes the layer out of the scene, so this reference keeps it alive for the last
    // check.
    engine::RefPtr<MultiplierLayer> layer(open());
    advance(0.5);
    EXPECT_EQ(layer->getOpacity(), 150);
    tapAt(engine::Vec2(10, 10));
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(MultiplierLayerTest, WithoutItsLayoutTheVeilStillOpensAndCloses) {
    writeFile("layouts/Multiplier.ccbi", "not a layout");
    // Searching this folder first lets the unreadable file win over the real layout, so the panel
    // fails while the layer itself is still created.
    searchFirstIn(tempDir() + "/layouts");
    engine::RefPtr<MultiplierLayer> layer(open());
    ASSERT_NE(layer.get(), nullptr);
    EXPECT_EQ(layer->getPanel(), nullptr);
    backKey();
    EXPECT_EQ(layer->getParent(), nullptr);
}

} // namespace
