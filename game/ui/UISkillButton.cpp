/*
 * Turns a click on a skill button into a trap on the ground or an effect on the player. SetInfo
 * stores the skill record and redraws the icon and the count. OnClick looks up the kind of skill
 * through UseOf, places its template through UseTrapSkill or UseActiveSkill, then plays the sound
 * and takes one use off the button's own record.
 */
#include "game/ui/UISkillButton.h"

#include <string>

#include "engine/core/Quat.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/audio/SoundManager.h"
#include "game/data/SkillDataAccess.h"
#include "game/foundation/Format.h"
#include "game/foundation/Names.h"
#include "game/profile/User.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/SkillMonillness.h"

namespace game {

DESKRAID_COMPONENT(UISkillButton, engine::Component, DESKRAID_FIELD(spriteIcon),
                   DESKRAID_FIELD(labelLimitCount), DESKRAID_FIELD(labelKey))

namespace {

// How one kind of skill is used: `trap` picks between the ground and the player, `refused` (null
// for traps) tells whether the same effect still runs, and a sound of Count marks a type with
// nothing to place.
struct SkillUse {
    bool trap = false;
    bool (*refused)(const PlayerFSM&) = nullptr;
    eSoundType sound = eSoundType::Count;
};

// What a click does for each kind of skill.
SkillUse UseOf(eSkillType type) {
    switch (type) {
        case eSkillType::Banana:
            return {true, nullptr, eSoundType::SkillBanana};
        case eSkillType::Monillness:
            return {true, nullptr, eSoundType::Monillness};
        case eSkillType::DadJoke:
            return {true, nullptr, eSoundType::DadJoke};
        case eSkillType::Shield:
            return {false, [](const PlayerFSM& p) { return p.IsSkillShield; }, eSoundType::SkillShield};
        case eSkillType::Spoon:
            return {false, [](const PlayerFSM& p) { return p.IsSkillSpoon; }, eSoundType::SkillSpoon};
        case eSkillType::SpeedUp:
            return {false, [](const PlayerFSM& p) { return p.IsSkillSpeedUp; }, eSoundType::SkillSpeed};
        case eSkillType::Critical:
            return {false, [](const PlayerFSM& p) { return p.IsSkillCritical; }, eSoundType::SkillCritical};
        default:
            return {};
    }
}

// A copy of the skill's template, under `parent` with the template's own local placement.
engine::Entity* PlaceSkill(const EquipSkill& skill, engine::Transform* parent = nullptr) {
    const engine::Prefab* prefab =
        engine::Assets::Load(Format::Apply(ResourcePaths::Skill, {skill.PrefabName}));
    if (!prefab) return nullptr;  // the loader has named the missing template
    return engine::Spawn(*prefab, parent);
}

}  // namespace

void UISkillButton::Start() {
    Player();
}

PlayerFSM* UISkillButton::Player() {
    // Looked up again on each call while the reference is empty, so a player who appears after
    // this button's Start is still found.
    if (!player)
        if (engine::Entity* go = engine::Entity::Find(ObjectNames::Player))
            player = go->GetComponent<PlayerFSM>();
    return player.Get();
}

void UISkillButton::SetInfo(int32_t index) {
    // Built from a blank record, so an index without a row replaces the old skill instead of
    // leaving it on the button.
    EquipSkill fresh;
    if (const SkillData* row = SKILLDATA::GetData(index)) fresh.Init(*row);
    if (User* user = User::INSTANCE()) user->IsChargeItem(fresh);
    skill = fresh;
    Refresh();
}

void UISkillButton::SetInfo(const EquipSkill& equipSkill) {
    skill = equipSkill;
    Refresh();
}

void UISkillButton::Refresh() {
    if (spriteIcon) spriteIcon->spriteName = skill.IconButton;
    if (labelLimitCount) labelLimitCount->text = std::to_string(skill.LimitCount);
}

void UISkillButton::OnClick() {
    PlayerFSM* p = Player();
    if (!p || p->state == PlayerFSM::State::Die || skill.LimitCount < 1) return;
    const SkillUse use = UseOf(skill.SkillType);
    if (use.refused && use.refused(*p)) return;
    if (use.sound != eSoundType::Count) {
        // Placement comes first: when it fails, the click ends before the sound and before the
        // count goes down. With 2 uses left, a placed skill leaves 1 and the label shows 1.
        if (!(use.trap ? UseTrapSkill() : UseActiveSkill())) return;
        if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(use.sound);
    }
    skill.LimitCount -= 1;
    if (labelLimitCount) labelLimitCount->text = std::to_string(skill.LimitCount);
}

bool UISkillButton::UseTrapSkill() {
    PlayerFSM* p = Player();
    if (!p) return false;
    engine::Entity* copy = PlaceSkill(skill);
    if (!copy) return false;
    // Spawned without a parent, the trap takes the player's world position at this moment and is
    // not attached to him; the template's own rotation is replaced.
    copy->transform()->SetPositionAndRotation(p->transform()->position(), engine::Quat::identity());
    copy->name = skill.PrefabName;
    if (skill.SkillType == eSkillType::Monillness)
        if (SkillMonillness* trap = copy->GetComponent<SkillMonillness>()) trap->Init(skill);
    return true;
}

bool UISkillButton::UseActiveSkill() {
    PlayerFSM* p = Player();
    if (!p) return false;
    const std::string anchorPath =
        std::string(ObjectNames::PlayerModel) + "/" + std::string(ObjectNames::PositionAnchor);
    // Without the anchor the effect hangs on the player's own transform, so a model lacking it
    // still gets the skill.
    engine::Transform* anchor = p->transform()->Find(anchorPath);
    engine::Entity* copy = PlaceSkill(skill, anchor ? anchor : p->transform());
    if (!copy) return false;
    p->SkillActive(skill, copy);
    return true;
}

}  // namespace game
