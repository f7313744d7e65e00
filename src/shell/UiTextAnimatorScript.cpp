#include "shell/UiTextAnimatorScript.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextUnits.h"

CS_REGISTER(UiTextAnimatorScript) {}

void UiTextAnimatorScript::on_create() {
    txt = require_component<cs::Text>().ref_to<cs::Text>();
    story = txt->text;
    txt->text.clear();
    start_routine(PlayText());
}

cs::Routine UiTextAnimatorScript::PlayText() {
    const std::u16string units = cs::to_utf16_units(story);
    // The first half of a surrogate pair shows nothing until its second half completes it.
    cs::Utf16Appender appender;
    for (const char16_t unit : units) {
        appender.append(txt->text, unit);
        co_await cs::wait_seconds(0.125f);
    }
}
