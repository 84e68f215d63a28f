#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/stage/EquipSkill.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
class UILabel;
}  // namespace engine

namespace game {

class PlayerFSM;

// The HUD of the game scene: stage name and qualifying amount, this stage's salary, the profile's total
// salary, gems, time and review, the gem, pause and attack buttons, the skill buttons, the finger hint
// of the first stage and the revenge event board. It also owns the game scene's back key. Shown once
// when the scene starts and never closed. Any label may be missing from the layout; it is skipped.
class UITopBar : public UIWindow {
public:
    int32_t itemCount = 0;
    engine::Ref<PlayerFSM> player;

    engine::Ref<engine::UILabel> labelStageName;
    engine::Ref<engine::UILabel> labelSalary;
    engine::Ref<engine::UILabel> labelTotalSalary;
    engine::Ref<engine::UILabel> labelGem;
    engine::Ref<engine::UILabel> labelTime;
    engine::Ref<engine::UILabel> labelQualify;
    engine::Ref<engine::UILabel> labelReview;
    engine::Ref<engine::UIButton> buttonGem;
    engine::Ref<engine::UIButton> buttonPause;
    engine::Ref<engine::UIButton> buttonAttack;
    engine::Ref<engine::GameObject> goFingerPoint;
    engine::Ref<engine::GameObject> goEventRevenge;
    std::vector<engine::Ref<engine::GameObject>> skillButtonList;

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
    void OnESC();

    void Start() override;
    void Update() override;

protected:
    void OnCreate() override;
};

}  // namespace game
