#pragma once
#include <string_view>

// Names shared between code and content: tags and object names set in templates and scenes, scene names,
// resource paths and preference keys. A "{0}" in a path is filled with one record field or enumeration
// name, e.g. fmt::format(ResourcePaths::Window, EnumName(eUIWindowType::UITopBar)) gives "UI/UITopBar".
namespace game {

namespace Tags {
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view Enemy = "ENEMY";  // the boss's trigger volume
inline constexpr std::string_view Npc = "NPC";      // a coworker's body volume
inline constexpr std::string_view Head = "HEAD";    // a coworker's head volume, where blows land
inline constexpr std::string_view Desk = "DESK";    // set by the stage builder, not the template
inline constexpr std::string_view Projectile = "PROJECTILE";
inline constexpr std::string_view Start = "START";  // the boss's start-point volume
inline constexpr std::string_view Roamer = "ROAMER";
inline constexpr std::string_view Box = "BOX";
inline constexpr std::string_view SkillBanana = "SKILL.BANANA";
inline constexpr std::string_view SkillMonillness = "SKILL.MONILLNESS";
inline constexpr std::string_view SkillDadJoke = "SKILL.DADJOKE";
}  // namespace Tags

namespace ObjectNames {
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view PlayerModel = "PlayerModel";
inline constexpr std::string_view Enemy = "Enemy";
inline constexpr std::string_view DeskSlot = "DeskSlot";
inline constexpr std::string_view EnemyPath = "EnemyPath";
inline constexpr std::string_view RoamingNPC = "RoamingNPC";
inline constexpr std::string_view StartPoint = "StartPoint";  // the boss's home
inline constexpr std::string_view JoyStickBG_Sprite = "JoyStickBG_Sprite";
inline constexpr std::string_view GrayBG = "GrayBG";  // the background behind windows
inline constexpr std::string_view EventBubble = "EventBubble";
inline constexpr std::string_view PositionAnchor = "@Position";  // anchor node inside a character model
}  // namespace ObjectNames

namespace SceneNames {
inline constexpr std::string_view Title = "Title";
inline constexpr std::string_view Game = "Game";
}  // namespace SceneNames

namespace ResourcePaths {
inline constexpr std::string_view Singleton = "Prefab/{0}";     // by type name
inline constexpr std::string_view Stage = "Prefab/Stage/{0}";   // desk layouts and boss patrol paths
inline constexpr std::string_view Desk = "Prefab/NPC/Desk{0}";  // by eDeskType name
inline constexpr std::string_view BackDeskSuffix = "B";         // appended for a back-facing desk
inline constexpr std::string_view Npc = "Prefab/NPC/{0}";       // by eNPCType name; the roaming coworker
inline constexpr std::string_view Enemy = "Prefab/NPC/Enemy";
inline constexpr std::string_view PlayerBody = "Prefab/Character/Player";
inline constexpr std::string_view Character = "Prefab/Character/{0}";  // by the character's PrefabName
inline constexpr std::string_view EffectNpcCritical = "Prefab/Effect/Npc_Critical";
inline constexpr std::string_view EffectEnemyAngry = "Prefab/Effect/EnemyAngry";
inline constexpr std::string_view Skill = "Prefab/Skill/{0}";
inline constexpr std::string_view SkillMonillnessEnemy = "Prefab/Skill/MonillnessEnemy";
inline constexpr std::string_view Window = "UI/{0}";  // by eUIWindowType name

// The encrypted data tables (text resources).
inline constexpr std::string_view TextData = "Data/TextData";
inline constexpr std::string_view CharData = "Data/CharData";
inline constexpr std::string_view StageData = "Data/StageData";
inline constexpr std::string_view SkillData = "Data/SkillData";
inline constexpr std::string_view ItemData = "Data/ItemData";
inline constexpr std::string_view ShopData = "Data/ShopData";
inline constexpr std::string_view AchievementData = "Data/AchievementData";
}  // namespace ResourcePaths

namespace PrefKeys {
inline constexpr std::string_view UserData = "UserData";  // the encrypted profile
}  // namespace PrefKeys

}  // namespace game
