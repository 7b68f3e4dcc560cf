#pragma once
// A text widget whose words come from the interface language. The label is filled in
// when it starts, just before its first frame: after the menu's start-up, which on a
// first run switches the interface to Chinese, so even the very first menu shows the
// chosen language. When the language changes later, the label follows in the same
// frame (its update compares the language's revision), hidden labels when next shown.
//
// Keys are those of the shipped tables (assets/lang/<language>.json); a few menu words
// the tables lack are kept here (MenuWords) until the tables carry them.

#include <string>

#include "engine/core/component.h"

namespace hh {

class LocalizedLabel : public Component {
public:
    std::string key;  // text key, e.g. "play"

    void Start() override;
    void OnEnable() override;
    void Update() override;
    // Fills the Text of this object now (again).
    void Refresh();

private:
    int revision_ = -1;  // the language revision the text was written in
};

// The text of `key` in the current language: the menu's own words first, then the
// shipped tables.
std::string MenuText(const std::string& key);

}  // namespace hh
