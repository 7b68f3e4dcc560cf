#pragma once
// The interface language control: one button per language, each named in its own
// script ("English", "中文"), the current one lit. Pressing one switches every text of
// the game at once (labels follow Localization's revision) and the choice is kept with
// the save's settings. Its buttons are named after the languages ("English",
// "Chinese"): those are the names a press reports.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class Image;

class LanguageSwitch : public Component {
public:
    Handle<Image> english;  // the buttons' faces
    Handle<Image> chinese;

    // The button label of each language, in that language's own script.
    static const char* OwnName(const std::string& language);
    // Makes `language` current; false when it is not offered.
    static bool Choose(const std::string& language);

    void Start() override;
    void Update() override;

private:
    void Restyle();
    int revision_ = -1;
};

}  // namespace hh
