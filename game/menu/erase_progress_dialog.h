#pragma once
// The confirmation before the progress on this computer is erased (the account
// deletion widget's desktop form). "EraseYes" erases (the save is kept as a dated
// backup) and says so; "EraseNo" closes; "EraseOk" after an erase opens the menu
// afresh on the new progress, after a failure just closes.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class LocalizedLabel;

class EraseProgressDialog : public Component {
public:
    Handle<LocalizedLabel> message;
    Handle<GameObject> yesButton;
    Handle<GameObject> noButton;
    Handle<GameObject> okButton;

    void Buttons(const std::string& name);
    void OnEnable() override;  // back to the question

    bool Erased() const { return erased_; }

private:
    void Say(const char* key);
    bool erased_ = false;
};

}  // namespace hh
