// The gadget slots: a slot with its icon, the form of the four equipped gadgets and the dimmed
// layer that reports the one chosen, or closes without a choice.
#include <string>
#include <vector>

#include "ShopWidgetFixture.h"
#include "catalogue/GadgetConfig.h"
#include "core/profile/GameManager.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "shop/GadgetForm.h"
#include "shop/GadgetLayer.h"
#include "shop/GadgetLayerDelegate.h"
#include "shop/GadgetSlot.h"
#include "shop/GadgetSlotDelegate.h"
#include "shop/HeaderLayer.h"

namespace {

using G = GadgetType;

// Follows a gadget choice from the single slot over the form of four slots to the dimmed layer
// around it. A button passes its tap to the slot that belongs to its tag, the slot tells its
// delegate, which is the layer, and the layer tells its own delegate before it leaves the scene.
// The recorders stand in for the delegates and keep the gadgets in the order reported. What is
// equipped comes from the profile singleton, so it is set before a form or layer is created.
struct RecordingSlotDelegate : GadgetSlotDelegate {
    void didTapGadgetSlot(GadgetType gadget) override { taps.push_back(gadget); }
    std::vector<GadgetType> taps;
};

// Takes what the layer reports. The list stays empty when the layer closes without a choice,
// because no call is made then, not even one with None.
struct RecordingLayerDelegate : GadgetLayerDelegate {
    void willCloseWithGadgetSelection(GadgetType gadget) override { chosen.push_back(gadget); }
    std::vector<GadgetType> chosen;
};

class GadgetSlotsTest : public ShopWidgetTest {
protected:
    // The profile keeps gadgets as plain integers, hence the casts. None is stored like the others
    // and makes the slot an empty one.
    static void equip(G g1, G g2, G g3, G g4) {
        GameManager* profile = GameManager::getInstance();
        profile->_gadget1 = static_cast<int>(g1);
        profile->_gadget2 = static_cast<int>(g2);
        profile->_gadget3 = static_cast<int>(g3);
        profile->_gadget4 = static_cast<int>(g4);
    }
    // Sets the delegate before the layer enters the scene and runs one step, so it is ready for
    // taps on return. A failed expectation does not end the helper, so it returns null and the
    // callers assert on that. The z-order of 4 puts the layer over the header, which is added at
    // 2.
    GadgetLayer* openLayer(bool replacement, GadgetLayerDelegate* delegate) {
        GadgetLayer* layer = GadgetLayer::createWithReplacement(replacement);
        EXPECT_NE(layer, nullptr);
        if (!layer) return nullptr;
        layer->delegate = delegate;
        scene()->addChild(layer, 4);
        step();
        return layer;
    }
    // Closing shows as a missing parent. The caller needs a reference of its own to ask this of a
    // closed layer.
    bool isOpen(const GadgetLayer* layer) const { return layer->getParent() == scene(); }
    // The sounds played since the last clear, in order.
    static std::vector<std::string> sounds() {
        std::vector<std::string> played;
        // Other calls to the audio engine may be in the log as well, so only the entries of play
        // count.
        for (const auto& entry : engine::AudioEngine::getLog())
            if (entry.call == "play") played.push_back(entry.file);
        return played;
    }
    // Where a form's button shows: its image stays where the layout put it.
    static engine::Vec2 buttonImageCentre(GadgetForm* form, int slot) {
        // The button's touch area reaches up beyond its picture, so the centre of the item is not
        // the centre of what the player sees. The normal image gives the visible spot.
        return centreOf(form->getButton(slot)->getNormalImage());
    }
};

TEST_F(GadgetSlotsTest, ASlotShowsItsGadgetAcrossItsWholeWidth) {
    struct Case {
        G type;
        bool small;
        const char* frame;
        const char* icon; // nullptr: none
    };
    // The size picks the frame and the type picks the icon, each on its own. Both None and a
    // gadget that is not offered give a slot without an icon, yet the slot keeps the type it was
    // given.
    const Case cases[] = {
        {G::Magnet, true, "gadgetSlotSmall.png", "gadgetMagnet.png"},
        {G::Joker, false, "gadgetSlot.png", "gadgetJoker.png"},
        {G::None, false, "gadgetSlot.png", nullptr},
        {G::Plane, true, "gadgetSlotSmall.png", nullptr}, // not offered, so no icon
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame + std::string(c.icon ? c.icon : " empty"));
        GadgetSlot* slot = GadgetSlot::createWithType(c.type, c.small);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->getType(), c.type);
        EXPECT_EQ(slot->delegate, nullptr);
        // The three images share one frame. The selected one differs by its additive blending,
        // which brightens it while pressed.
        for (engine::Node* image :
             {slot->getNormalImage(), slot->getSelectedImage(), slot->getDisabledImage()}) {
            auto* sprite = dynamic_cast<engine::Sprite*>(image);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getFrameName(), c.frame);
        }
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(slot->getSelectedImage())->getBlendFunc(), engine::kAdditive);
        auto* icon = dynamic_cast<engine::Sprite*>(slot->getChildByTag(GadgetSlot::kIconTag));
        // Compares presence both ways, so an unwanted icon fails just as a missing one does. Cases
        // without an icon end after this, since the checks below measure and replace one.
        ASSERT_EQ(icon != nullptr, c.icon != nullptr);
        if (!icon) continue;
        EXPECT_EQ(icon->getFrameName(), c.icon);
        EXPECT_EQ(icon->getNormalizedPosition(), engine::Vec2(0.5f, 0.5f));
        // The icon's own width times its scale must equal the slot's width, whatever size its
        // picture has.
        EXPECT_FLOAT_EQ(icon->getContentSize().width * icon->getScale(), slot->getContentSize().width);

        slot->setType(G::None); // emptied: the icon goes
        EXPECT_EQ(slot->getChildByTag(GadgetSlot::kIconTag), nullptr);
        slot->setType(G::Sniper); // refilled: one icon, the new one
        // Set without emptying the slot in between, so the old icon has to make room for the new
        // one instead of staying under it.
        slot->setType(G::Accelerator);
        size_t icons = 0;
        for (engine::Node* child : slot->getChildren())
            icons += child->getTag() == GadgetSlot::kIconTag;
        EXPECT_EQ(icons, 1u);
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(slot->getChildByTag(GadgetSlot::kIconTag))->getFrameName(),
                  "gadgetAccelerator.png");
    }
}

TEST_F(GadgetSlotsTest, ATappedSlotReportsItsGadgetAlsoWhenEmpty) {
    GadgetSlot* filled = GadgetSlot::createWithType(G::Magnet, true);
    GadgetSlot* empty = GadgetSlot::createWithType(G::None, true);
    ASSERT_TRUE(filled && empty);
    filled->setPosition(300, 300);
    empty->setPosition(600, 300);
    scene()->addChild(engine::Menu::create(filled, empty));
    tap(centreOf(filled)); // no delegate yet: nothing to tell

    RecordingSlotDelegate recorder;
    filled->delegate = &recorder;
    empty->delegate = &recorder;
    tap(centreOf(filled));
    tap(centreOf(empty));
    // The tap made before the recorder was set leaves no trace. An empty slot reports None and
    // leaves it to the delegate to decide what that means; the layer closes without a choice.
    EXPECT_EQ(recorder.taps, (std::vector<GadgetType>{G::Magnet, G::None}));
}

TEST_F(GadgetSlotsTest, TheFormShowsTheEquippedGadgetsWithTheirButtons) {
    equip(G::Magnet, G::None, G::Sniper, G::None);
    // The layout as read, before the form changes it.
    engine::Node* laidOut = engine::Node::create();
    ASSERT_TRUE(LayoutReaderHelper::readNodeFromFile(GadgetForm::kLayoutFile, laidOut));
    engine::Node* layoutMenu = laidOut->getChildByTag(GadgetForm::kMenuTag);
    ASSERT_NE(layoutMenu, nullptr);

    for (bool replacement : {false, true}) {
        SCOPED_TRACE(replacement ? "replacement" : "normal");
        GadgetForm* form = GadgetForm::createWithReplacement(replacement);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->getTitle()->getString(), "Gadgets");
        // The laid-out size of the first button serves as the measure for all four.
        const engine::Size button = layoutMenu->getChildByTag(GadgetForm::kFirstButtonTag)->getContentSize();
        const G equipped[] = {G::Magnet, G::None, G::Sniper, G::None};
        int buttons = 0;
        for (int slot = 1; slot <= 4; ++slot) {
            SCOPED_TRACE(slot);
            GadgetSlot* item = form->getItem(slot);
            ASSERT_NE(item, nullptr);
            // The slots have the tags 3 to 6 and their buttons 7 to 10, so a button's tag is four
            // above that of its slot.
            EXPECT_EQ(item, form->getMenu()->getChildByTag(2 + slot));
            EXPECT_EQ(item->getType(), equipped[slot - 1]);
            EXPECT_FALSE(item->isEnabled()) << "the slots show, the buttons act";
            EXPECT_EQ(item->getPosition(), layoutMenu->getChildByTag(2 + slot)->getPosition());
            EXPECT_EQ(dynamic_cast<engine::Sprite*>(item->getNormalImage())->getFrameName(),
                      "gadgetSlot.png");

            engine::MenuItemSprite* itemButton = form->getButton(slot);
            // The touch area becomes four times as high while its centre moves up by 1.5 heights,
            // so the lower edge stays put. With a height of 40, the area is 160 high and its
            // centre 60 further up; its lower edge is 80 below that, which is 20 below the old
            // centre, as before.
            EXPECT_EQ(itemButton->getContentSize(), engine::Size(button.width, 4.0f * button.height));
            EXPECT_EQ(itemButton->getPosition(), layoutMenu->getChildByTag(6 + slot)->getPosition() +
                                                     engine::Vec2(0.0f, 1.5f * button.height));
            EXPECT_FLOAT_EQ(form->getDescription(slot)->getMaxLineWidth(), button.width);

            // An empty slot has nothing to remove or replace. Its button is disabled as well as
            // hidden, and its label and description are hidden too.
            const bool filled = equipped[slot - 1] != G::None;
            buttons += itemButton->isVisible();
            EXPECT_EQ(itemButton->isVisible(), filled);
            EXPECT_EQ(itemButton->isEnabled(), filled);
            EXPECT_EQ(form->getButtonLabel(slot)->isVisible(), filled);
            EXPECT_EQ(form->getDescription(slot)->isVisible(), filled);
            if (!filled) continue;
            // The replacement flag changes the wording of the buttons; which of them show depends
            // on the equipped gadgets alone.
            EXPECT_EQ(form->getButtonLabel(slot)->getString(), replacement ? "Replace" : "Remove");
            EXPECT_EQ(form->getDescription(slot)->getString(),
                      GadgetConfig::getGadget(equipped[slot - 1])->description);
        }
        EXPECT_EQ(buttons, 2);
    }
}

TEST_F(GadgetSlotsTest, AButtonTapsTheSlotOfItsTag) {
    equip(G::Magnet, G::Accelerator, G::Sniper, G::Joker);
    GadgetForm* form = GadgetForm::createWithReplacement(true);
    ASSERT_NE(form, nullptr);
    RecordingSlotDelegate recorder;
    for (int slot = 1; slot <= 4; ++slot)
        form->getItem(slot)->delegate = &recorder;
    struct Case {
        int tag;
        std::vector<GadgetType> reported;
    };
    // Tags 7 to 10 lead to slots 1 to 4. The values 6 and 11 lie just outside, and 6 is the tag of
    // the fourth slot itself, so mixing up slot and button tags would report a gadget here. Tags
    // outside the range report nothing.
    const Case cases[] = {
        {7, {G::Magnet}}, {8, {G::Accelerator}}, {9, {G::Sniper}}, {10, {G::Joker}}, {6, {}}, {11, {}},
        {-1, {}}};
    for (const Case& c : cases) {
        recorder.taps.clear();
        // A bare node will do as the sender, because the handler finds the slot from the tag.
        engine::Node* sender = engine::Node::create();
        sender->setTag(c.tag);
        form->didTapSlotItem(sender);
        EXPECT_EQ(recorder.taps, c.reported) << "tag " << c.tag;
    }
    // A null sender has to be passed over; the check is that the call returns.
    form->didTapSlotItem(nullptr);
}

TEST_F(GadgetSlotsTest, AChoiceIsReportedBeforeTheLayerCloses) {
    equip(G::Magnet, G::None, G::Sniper, G::None);
    HeaderLayer* header = HeaderLayer::create(); // the shop's header lies under the layer
    ASSERT_NE(header, nullptr);
    scene()->addChild(header, 2);
    RecordingLayerDelegate recorder;
    GadgetLayer* layer = openLayer(false, &recorder);
    ASSERT_NE(layer, nullptr);

    GadgetForm* form = layer->getForm();
    EXPECT_EQ(form->getParent(), layer);
    EXPECT_EQ(form->getNormalizedPosition(), engine::Vec2(0.5f, 0.5f));
    engine::LayerColor* dim = nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* colour = dynamic_cast<engine::LayerColor*>(child)) dim = colour;
    ASSERT_NE(dim, nullptr);
    // Below zero, the dimming lies behind the form, so it darkens the shop but not the slots.
    EXPECT_EQ(dim->getLocalZOrder(), -1);
    EXPECT_EQ(dim->getOpacity(), 150);
    EXPECT_EQ(dim->getColor(), engine::Color3B(0, 0, 0));
    // The layer makes itself the delegate of its four slots, so it hears of a tap whether it came
    // through a button or from an empty slot.
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(form->getItem(slot)->delegate, layer);

    const engine::RecordedFrame& frame = capture("gadgetLayer");
    // Counts what is really drawn: four slots, but icons and buttons only for the two that are
    // filled.
    EXPECT_EQ(countSprites(frame, "gadgetSlot.png"), 4u);
    EXPECT_EQ(countSprites(frame, "gadgetMagnet.png"), 1u);
    EXPECT_EQ(countSprites(frame, "gadgetSniper.png"), 1u);
    EXPECT_EQ(countSprites(frame, "gadgetButton.png"), 2u) << "none for an empty slot";
    for (const char* text : {"Gadgets", "Remove", "100%"})
        EXPECT_TRUE(drawsLabel(frame, text)) << text;
    EXPECT_TRUE(drawsLabel(frame, GadgetConfig::getGadget(G::Sniper)->description));

    // Keeps the layer alive after it has left the scene, for the check of its parent at the end.
    engine::RefPtr<GadgetLayer> keep(layer);
    // Cleared right before the tap, so the sounds compared below are those of the choice alone.
    engine::AudioEngine::clearLog();
    tap(buttonImageCentre(form, 3));
    EXPECT_EQ(recorder.chosen, std::vector<GadgetType>{G::Sniper});
    // A reported choice plays buttonOpen.ogg, whereas closing without one plays buttonClose.ogg.
    EXPECT_EQ(sounds(), std::vector<std::string>{"buttonOpen.ogg"});
    EXPECT_FALSE(isOpen(layer));
}

TEST_F(GadgetSlotsTest, TheEnlargedButtonReachesOverItsSlot) {
    equip(G::Magnet, G::None, G::None, G::None);
    RecordingLayerDelegate recorder;
    GadgetLayer* layer = openLayer(true, &recorder);
    ASSERT_NE(layer, nullptr);
    engine::RefPtr<GadgetLayer> keep(layer);
    // The slot is disabled and takes no tap itself. The point tapped is 0.4 of its height below
    // its centre, still within the slot, whose edge is at 0.5, and already within the raised area
    // of the button.
    GadgetSlot* slot = layer->getForm()->getItem1();
    // The lower part of the slot's icon lies inside the button's touch area.
    tap(centreOf(slot) - engine::Vec2(0.0f, 0.4f * slot->getContentSize().height));
    EXPECT_EQ(recorder.chosen, std::vector<GadgetType>{G::Magnet});
    EXPECT_FALSE(isOpen(layer));
}

TEST_F(GadgetSlotsTest, ATapElsewhereOrTheBackKeyClosesWithoutAChoice) {
    equip(G::Magnet, G::None, G::Sniper, G::None);
    // Four ways to close that leave the recorder empty. In the last one a gadget is chosen, but
    // the layer has no delegate to tell.
    enum class Close { EmptySlot, OutsideTheForm, BackKey, ButtonWithoutDelegate };
    for (Close how :
         {Close::EmptySlot, Close::OutsideTheForm, Close::BackKey, Close::ButtonWithoutDelegate}) {
        SCOPED_TRACE(static_cast<int>(how));
        // Each pass has its own recorder and layer, as a layer that has closed is not opened
        // again.
        RecordingLayerDelegate recorder;
        GadgetLayer* layer = openLayer(false, how == Close::ButtonWithoutDelegate ? nullptr : &recorder);
        ASSERT_NE(layer, nullptr);
        engine::RefPtr<GadgetLayer> keep(layer);
        engine::AudioEngine::clearLog();
        switch (how) {
        case Close::EmptySlot:
            // Slot 2 is empty and its button disabled, so the tap chooses nothing and closes the
            // layer.
            tap(centreOf(layer->getForm()->getItem2()));
            break;
        case Close::OutsideTheForm:
            tap(engine::Vec2(20, 20));
            break;
        case Close::BackKey:
            backKey();
            break;
        case Close::ButtonWithoutDelegate:
            // Slot 1 is filled, so this is a real choice that would be reported if the layer had a
            // delegate.
            tap(buttonImageCentre(layer->getForm(), 1));
            break;
        }
        EXPECT_FALSE(isOpen(layer));
        EXPECT_TRUE(recorder.chosen.empty());
        // The first three ways play the closing sound. A choice without a delegate closes the
        // layer in silence, so the sound of a choice depends on there being a delegate to take it.
        EXPECT_EQ(sounds(), how == Close::ButtonWithoutDelegate
                                ? std::vector<std::string>{}
                                : std::vector<std::string>{"buttonClose.ogg"});
        EXPECT_EQ(GameManager::getInstance()->_gadget1, static_cast<int>(G::Magnet)) << "nothing changes";
    }
}

} // namespace
