/*
 * Answers a notice question from the user settings first and from two built-in defaults second,
 * and registers that lookup with the desktop host.
 */
#include "game/notices/desktop_notice_answers.h"

#include "engine/core/asset_dir.h"
#include "engine/host/desktop_host.h"
#include "engine/core/engine.h"
#include "engine/store/localization.h"
#include "engine/store/user_settings.h"
#include "game/notices/notice_widget.h"

namespace hh {

std::optional<std::string> DesktopNoticeAnswer(const std::string& question) {
    // Comes before the defaults so that a setting overrides them.
    if (auto set = UserSettings::Current().GetString(kHostSettingPrefix + question)) return set;
    using Kind = NoticeWidget::Kind;
    // With "en" as the current language this gives "privacy/en.html".
    if (question == NoticeWidget::Question(Kind::PrivacyPolicy))
        return "privacy/" + Localization::Of(Engine::Current()).Current() + ".html";
    if (question == NoticeWidget::Question(Kind::AccountDeletion)) return std::string(NoticeWidget::kEraseHere);
    return std::nullopt;
}

void InstallDesktopNoticeAnswers(DesktopHost& host) {
    host.SetInstalledFolder(AssetDir());
    host.SetAnswerSource(DesktopNoticeAnswer);
}

}  // namespace hh
