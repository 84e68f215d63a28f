#pragma once
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "game/stage/EquipSkill.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Button;
class Label;
class WidgetLayer;
}  // namespace engine

namespace game {

class PlayerFSM;
class PlayerMarker;
class StageHints;
class BossAlert;
struct EquipSkill;

// The HUD of the game scene: stage name and qualifying amount, this stage's salary, the profile's total
// salary, gems, time and review, the gem, pause and attack buttons, the skill buttons, the finger hint
// of the first stage and the revenge event board. It also owns the game scene's back key. Shown once
// when the scene starts and never closed. Any label may be missing from the layout; it is skipped.
//
// Keys and the pad (Controls) act while the clock runs: the attack key swings or stands up (never sits),
// the sit key sits at a free desk, the skill keys press the skill buttons. While the player plays by
// keys or pad, the joystick and the attack button fade out (they keep working) until the next touch.
// An arrow marks the player (PlayerMarker), and each payout rises from him as "+amount" (SalaryPopup).
// The first stage teaches by hints (StageHints); a banner and a red edge warn of the boss (BossAlert).
class UITopBar : public UIWindow {
public:
    int32_t itemCount = 0;
    engine::Ref<PlayerFSM> player;

    engine::Ref<engine::Label> labelStageName;
    engine::Ref<engine::Label> labelSalary;
    engine::Ref<engine::Label> labelTotalSalary;
    engine::Ref<engine::Label> labelGem;
    engine::Ref<engine::Label> labelTime;
    engine::Ref<engine::Label> labelQualify;
    engine::Ref<engine::Label> labelReview;
    engine::Ref<engine::Button> buttonGem;
    engine::Ref<engine::Button> buttonPause;
    engine::Ref<engine::Button> buttonAttack;
    engine::Ref<engine::Entity> goFingerPoint;
    engine::Ref<engine::Entity> goEventRevenge;
    std::vector<engine::Ref<engine::Entity>> skillButtonList;

    void RemainTime(float time);
    void ShowFingerPoint();
    void ShowEventBoard();
    void EventAddCount();
    // Slot `slotNo` now holds `equipSkill` (the lobby's drop); its button shows it.
    void ChangeSkillButton(int32_t slotNo, const EquipSkill& equipSkill);
    void CreateSkillButton();
    void RefreshReview();

    void OnGemButtonClicked();
    void OnPauseButtonClicked();
    void OnAttackButtonClicked();
    void OnHintSkipClicked();
    void OnESC();
    void OnAttackKey();
    void OnSitKey();
    // Whether the touch joystick and attack button are drawn now.
    bool TouchControlsShown() const { return touchControlsShown; }
    StageHints* hints() const;
    BossAlert* alert() const;

    void Start() override;
    void Update() override;

protected:
    void OnWindowCreated() override;

private:
    void OnControlKeys();
    void ShowTouchControls(bool show);
    void ShowSkillKeys(engine::InputKind kind);
    engine::WidgetLayer* FadeLayer(engine::Entity* go);
    void ShowPayouts();
    bool WantsTouchControls();
    static constexpr double kKeysRest = 2.0;  // seconds without keys before the mouse brings them back
    double keysSeenAt_ = -kKeysRest;
    bool touchControlsShown = true;
    int64_t shownSalary_ = 0;
    engine::Ref<PlayerMarker> marker_;
    engine::Ref<StageHints> hints_;
    engine::Ref<BossAlert> alert_;
};

}  // namespace game
