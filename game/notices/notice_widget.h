#pragma once
// The publisher's notice widgets: a customer-service e-mail address, the privacy
// policy, more games, account deletion, and the "Rate Us" page. Every time a widget is
// shown it asks the host (HostBridge::Ask) whether it stays visible:
//   "-1"        hides its body;
//   an address  the e-mail widget shows it;
//   a page      the other widgets open it when pressed (HostBridge::OpenPage: only
//               https: pages and the game's own installed files);
//   "local"     account deletion only: the progress kept on this computer is erased,
//               after the game's confirmation (onEraseHere).
// An answer the widget could not use (a page OpenPage would refuse, an address that is
// not one) hides it too, with a log line, so no control on screen does nothing.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class LocalizedLabel;
class Text;

class NoticeWidget : public Component {
public:
    enum class Kind { ServiceEmail, PrivacyPolicy, MoreGames, AccountDeletion, RateUs };
    static constexpr const char* kEraseHere = "local";

    Kind kind = Kind::PrivacyPolicy;
    Handle<GameObject> body;        // a child of the widget, hidden on "-1" (the widget itself stays
                                    // active so that it hears its next showing)
    Handle<Text> addressText;       // the e-mail widget's address
    std::function<void()> onEraseHere;  // account deletion answered "local"
    Handle<LocalizedLabel> label;       // account deletion: "erase my progress" here, else "delete account"

    // The host method each kind asks.
    static const char* Question(Kind kind);

    // Asks the host and shows or hides the body.
    void OnEnable() override;
    // The widget's control: opens its page, or asks to erase progress here.
    void Press();

    bool Visible() const { return visible_; }
    const std::string& Answer() const { return answer_; }

private:
    bool Accept(const std::string& answer);
    void ShowBody(bool shown);

    std::string answer_;
    bool visible_ = false;
};

}  // namespace hh
