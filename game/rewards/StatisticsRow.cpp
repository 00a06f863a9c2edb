/*
 * Makes one list row from a layout that holds the parts of both kinds, a heading and a label with
 * its value. The create overloads settle the kind, and init hides the other kind's parts and
 * writes the texts into those that show.
 */
#include "rewards/StatisticsRow.h"

#include <new>

#include "core/ui/LayoutReaderHelper.h"
#include "engine/scene/Label.h"

StatisticsRow* StatisticsRow::create(const std::string& title) {
    return engine::createRef(new (std::nothrow) StatisticsRow(),
                             [&](StatisticsRow* row) { return row->init(true, title, {}); });
}

StatisticsRow* StatisticsRow::create(const std::string& label, const std::string& value) {
    return engine::createRef(new (std::nothrow) StatisticsRow(),
                             [&](StatisticsRow* row) { return row->init(false, label, value); });
}

StatisticsRow* StatisticsRow::create(const std::string& label, int value) {
    return create(label, std::to_string(value));
}

bool StatisticsRow::init(bool heading, const std::string& label, const std::string& value) {
    if (!engine::Node::init()) return false;
    // A failed read does not fail the row: the texts are still stored for the getters, and the
    // child lookups below skip what is absent.
    LayoutReaderHelper::readNodeFromFile("StatisticsRow.ccbi", this); // logs what is missing
    _heading = heading;
    _label = label;
    _value = value;
    // Both pairs are set for either kind, so the visibility saved in the layout does not matter.
    for (int tag : {kHeadingBackgroundTag, kHeadingTag})
        if (engine::Node* node = getChildByTag(tag)) node->setVisible(heading);
    for (int tag : {kLabelTag, kValueTag})
        if (engine::Node* node = getChildByTag(tag)) node->setVisible(!heading);
    if (auto* text = dynamic_cast<engine::Label*>(getChildByTag(heading ? kHeadingTag : kLabelTag)))
        text->setString(label);
    if (!heading)
        if (auto* shown = dynamic_cast<engine::Label*>(getChildByTag(kValueTag))) shown->setString(value);
    return true;
}
