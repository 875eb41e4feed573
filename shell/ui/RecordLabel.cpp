/*
 * Chooses one line for the stored level on each enabling; Records and RunStars compose the
 * wording, and the label holds no result of its own.
 */
#include "shell/ui/RecordLabel.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "shell/flow/GameData.h"
#include "shell/flow/Records.h"
#include "shell/flow/RunStars.h"

void RecordLabel::Awake() {
    if (!label) label = GetComponent<hl::Text>();
}

void RecordLabel::OnEnable() {
    hl::Text* text = label;
    if (text == nullptr) return;
    const int level = GameData::LevelId();
    switch (says) {
        case Says::MenuBest: text->text = Records::MenuLine(level); break;
        case Says::Result: text->text = Records::ResultLine(level); break;
        case Says::News: text->text = Records::NewsLine(level); break;
        case Says::NewsOrResult: {
            // Asked for once and kept, so the string tested for emptiness is the one shown; the
            // result line is built only when there is no news.
            std::string news = Records::NewsLine(level);
            text->text = news.empty() ? Records::ResultLine(level) : std::move(news);
            break;
        }
        case Says::HowFar: text->text = RunStars::HowFarLine(level); break;
    }
}
