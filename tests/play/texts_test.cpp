// What the driving screen says comes from the interface language.

#include "play_scene.h"

#include <map>

#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "game/gameplay/trailer_connector.h"

namespace hh::test {
namespace {

using DrivingTexts = PlayScene;

// Every word of the read-outs, the keys card, the camera's view names and the trailers'
// labels changes with the language; the labels' rewards read the same in both.
TEST_F(DrivingTexts, EveryWordChangesWithTheLanguageAndRewardsStillRead) {
    auto collect = [&] {
        std::map<std::string, std::string> words;
        std::vector<Text*> texts;
        engine.Find("DrivingHud")->GetComponentsInChildren<Text>(texts, true);
        for (Text* t : texts) {
            const std::string& name = t->gameObject().name;
            const std::string parent = t->gameObject().Parent() ? t->gameObject().Parent()->name : "";
            if (name == "Action" || name == "Title" || name == "Label" || (name == "Text" && parent == "HitchedBanner"))
                words[parent + "/" + name] = t->text;
        }
        for (size_t i = 0; i < Controls().cameraModeNames.size(); ++i)
            words["camera" + std::to_string(i)] = Controls().cameraModeNames[i];
        for (int slot = 0; slot < 3; ++slot)
            words["label" + std::to_string(slot)] = Trailer(slot).Child(0)->GetComponent<TextMesh>()->text;
        return words;
    };
    Load("English");
    const auto english = collect();
    Load("Chinese");
    const auto chinese = collect();
    ASSERT_EQ(english.size(), chinese.size());
    EXPECT_GE(english.size(), 20u);
    for (const auto& [where, words] : english) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(chinese.count(where));
        EXPECT_FALSE(words.empty());
        EXPECT_NE(words, chinese.at(where));
    }
    for (int slot = 0; slot < 3; ++slot) {
        const int32_t reward = Handler().missionHandler->trailerRewards[size_t(slot)];
        for (const auto* table : {&english, &chinese})
            EXPECT_EQ(TrailerConnector::ParseRewardLabel(table->at("label" + std::to_string(slot))), reward);
    }
}

}  // namespace
}  // namespace hh::test
