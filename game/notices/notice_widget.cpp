/*
 * Each time a widget is enabled, it asks the host its question, checks the answer and stores both
 * the text and the verdict. The verdict sets whether the body shows and whether Press does
 * anything. Press then acts on the stored answer without asking again.
 */
#include "game/notices/notice_widget.h"

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/host/host_bridge.h"
#include "engine/host/page_address.h"
#include "engine/ui/text.h"
#include "game/widgets/localized_label.h"

namespace hh {

namespace {

// An e-mail address fit to show: printable, one '@' with text on both sides, no spaces.
bool LooksLikeAddress(const std::string& s) {
    // Three characters is the shortest address that can pass, such as "a@b".
    if (s.size() < 3 || s.size() > 120) return false;
    const size_t at = s.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == s.size() || s.find('@', at + 1) != std::string::npos)
        return false;
    for (char c : s) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the 0x20 test;
        // unsigned, they pass.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '<' || c == '>' || c == '"') return false;
    }
    return true;
}

}  // namespace

const char* NoticeWidget::Question(Kind kind) {
    switch (kind) {
        case Kind::ServiceEmail: return "ServiceEmail";
        case Kind::PrivacyPolicy: return "PrivacyPolicy";
        case Kind::MoreGames: return "MoreGames";
        case Kind::AccountDeletion: return "AccountDeletion";
        case Kind::RateUs: return "RateUs";
    }
    return "";
}

void NoticeWidget::OnEnable() {
    HostBridge* host = engine().GetSystem<HostBridge>();
    answer_ = host ? host->Ask(Question(kind)) : HostBridge::kNoAnswer;
    // The no-answer test comes first, so a plain no hides the widget without Accept logging a
    // refusal.
    visible_ = answer_ != HostBridge::kNoAnswer && Accept(answer_);
    ShowBody(visible_);
    if (visible_ && kind == Kind::ServiceEmail)
        if (Text* t = addressText.get()) t->text = answer_;
    if (visible_ && kind == Kind::AccountDeletion)
        if (LocalizedLabel* l = label.get()) {
            l->key = answer_ == kEraseHere ? "erase_progress" : "delete_account";
            l->Refresh();
        }
}

bool NoticeWidget::Accept(const std::string& answer) {
    std::string why;
    if (kind == Kind::ServiceEmail) {
        if (LooksLikeAddress(answer)) return true;
        why = "not an e-mail address";
    } else if (kind == Kind::AccountDeletion && answer == kEraseHere) {
        return true;
    } else {
        // "local" for any kind but account deletion ends up here and is judged as a page address.
        const HostBridge* host = engine().GetSystem<HostBridge>();
        if (CheckedPageUrl(answer, host ? host->InstalledFolder() : std::string(), &why)) return true;
    }
    DebugLog::Write(std::string("notice ") + Question(kind) + ": answer '" + HostLogText(answer) +
                    "' refused (" + why + "); hidden");
    return false;
}

void NoticeWidget::Press() {
    if (!visible_) return;
    if (kind == Kind::ServiceEmail) return;  // the address is there to be read
    // This answer is a marker and not a page, so it must be handled before OpenPage is reached.
    if (kind == Kind::AccountDeletion && answer_ == kEraseHere) {
        if (onEraseHere) onEraseHere();
        return;
    }
    if (HostBridge* host = engine().GetSystem<HostBridge>()) host->OpenPage(answer_);
}

void NoticeWidget::ShowBody(bool shown) {
    if (GameObject* b = body.get()) b->SetActive(shown);
}

}  // namespace hh
