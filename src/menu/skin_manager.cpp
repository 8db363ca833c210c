/*
 * Runs the skin selector on a shared index, numberchac, which the arrow clicks move and the rest
 * of the code reads. On each update the shown skin's mesh is put on the preview figure, the prices
 * are filled in, and the label is redrawn from the stored ownership mark. Buying checks that mark,
 * the index and the balance, then writes the new balance and the mark to the preferences. The next
 * update picks up the result, so the click handlers never touch the label or the model.
 */
#include "menu/skin_manager.h"

#include "menu/Music_manager.h"
#include "menu/manager_money.h"
#include "platform/render/render.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"
#include "run/saturating.h"

namespace zd {

namespace keys = prefs_keys;

namespace {
// Price step: with 200 here, skin 3 costs 600.
constexpr int kPricePerIndex = 200;
const Color kOwnedColor{1, 1, 1, 1};
const Color kNotOwnedColor{1, 0, 0, 1};
}  // namespace

// Does nothing unless both objects still exist and both carry a SkinnedMesh. Only the mesh
// reference changes hands; the skin entry itself is left as it was.
void wear_skin(SceneObject* figure, const SceneObject* skin_entry) {
    if (!exists(figure) || !skin_entry || skin_entry->destroyed()) return;
    const auto* model = skin_entry->get<SkinnedMesh>();
    auto* body = figure->get<SkinnedMesh>();
    if (model && body) body->mesh = model->mesh;
}

void skin_manager::fields(FieldVisitor& v) {
    v.field("skin", skin);
    v.field("model_player", model_player);
    v.field("text_cost", text_cost);
}

void skin_manager::methods(MethodVisitor& v) {
    v.method("goleft", [this] { goleft(); });
    v.method("goright", [this] { goright(); });
    v.method("click_buyskin", [this] { click_buyskin(); });
    v.method("set_skin", [this] { set_skin(); });
}

// change_skin goes first because it sizes the price list and marks skin 0 as owned, and show_cost
// reads both in the same frame.
void skin_manager::update() {
    change_skin();
    show_cost();
}

void skin_manager::sound_click() {
    if (auto* m = object().get<Music_manager>()) m->sound_click();
}

void skin_manager::goleft() {
    sound_click();
    if (numberchac > 0) numberchac -= 1;
}

void skin_manager::goright() {
    sound_click();
    // The size is made signed before subtracting: an empty list gives -1 and the index stays at 0,
    // where an unsigned size would wrap to a huge limit.
    if (numberchac < static_cast<int>(skin.size()) - 1) numberchac += 1;
}

void skin_manager::change_skin() {
    // Every skin has its price entry, however many the scene listed.
    if (price.size() < skin.size()) price.resize(skin.size(), 0);
    for (int j = 0; j < static_cast<int>(skin.size()); ++j) {
        if (j == 0)
            prefs().set_int(keys::isbuy0, 1);
        else
            price[static_cast<size_t>(j)] = kPricePerIndex * j;
        if (j == numberchac) wear_skin(model_player, skin[static_cast<size_t>(j)]);
    }
}

void skin_manager::show_cost() {
    if (!text_cost) return;
    // A stored value other than 0 or 1 leaves the label as it was.
    const int owned = prefs_keys::read_progress(prefs(), keys::isbuy(numberchac));
    if (owned == 1) {
        text_cost->color = kOwnedColor;
        text_cost->text = "Đã trang bị";
    } else if (owned == 0) {
        text_cost->color = kNotOwnedColor;
        if (numberchac >= 0 && numberchac < static_cast<int>(price.size()))
            text_cost->text = label(price[static_cast<size_t>(numberchac)]);
    }
}

void skin_manager::click_buyskin() {
    sound_click();
    if (prefs_keys::read_progress(prefs(), keys::isbuy(numberchac)) != 0) return;
    // The index is class-wide while the price list belongs to this object, so it is checked before
    // use.
    if (numberchac < 0 || numberchac >= static_cast<int>(price.size())) return;
    const int cost = price[static_cast<size_t>(numberchac)];
    if (manager_money::money < cost) return;
    // The group spans both writes below, so money is not taken without the skin being marked as
    // bought.
    PreferenceGroup purchase(prefs());
    add_to(manager_money::money, -int64_t{cost});
    prefs().set_int(keys::money, manager_money::money);
    prefs().set_int(keys::isbuy(numberchac), 1);
}

void skin_manager::set_skin() {
    const std::string key = keys::isbuy(numberchac);
    prefs().set_int(key, 1);
    if (skin.size() >= 2 && numberchac > 0) prefs().set_int(key, 0);
}

}  // namespace zd
