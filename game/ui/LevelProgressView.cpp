/*
 * Turns the player's position into a fraction of the course and draws it as the width of a bar.
 * OnLevelStart has to run first: it finds the player and both ends and stores the direction that
 * Update projects on. Both pass their result to ShowProgress, which keeps the value and stretches
 * the fill.
 */
#include "game/ui/LevelProgressView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayerStarterPosition.h"
#include "game/core/SaveDataRepo.h"
#include "game/core/SaveKeyManager.h"
#include "game/enemies/FinishBoxView.h"
#include "game/player/PlayerView.h"

#include <fmt/format.h>

#include <algorithm>

void LevelProgressView::Describe(Fields& f)
{
    f.Add("_levelText", &LevelProgressView::_levelText);
    f.Add("_fill", &LevelProgressView::_fill);
}

void LevelProgressView::Awake()
{
    if (GameEvents* events = GameEvents::Current) events->OnLevelStart.Subscribe(this, &LevelProgressView::OnLevelStart);
    ShowProgress(0.0f);
}

void LevelProgressView::OnDestroy()
{
    if (GameEvents* events = GameEvents::Current) events->OnLevelStart.Unsubscribe(this, &LevelProgressView::OnLevelStart);
}

void LevelProgressView::OnLevelStart()
{
    World& world = GetWorld();
    const int played = SaveDataRepo(world).LoadInt(SaveKeyManager::ComplitedLevelValue);
    if (Text* label = _levelText.Get()) label->SetText(fmt::format("LEVEL {}", played + 1));

    _player = world.FindObjectOfType<PlayerView>();
    auto* marker = world.FindObjectOfType<PlayerStarterPosition>();
    auto* finish = world.FindObjectOfType<FinishBoxView>();
    // Cleared first, so a level without usable ends cannot go on with the course of the level
    // before.
    _hasCourse = false;
    if (marker && finish) {
        _start = marker->GetTransform().Position();
        Vector3 course = finish->GetTransform().Position() - _start;
        // Height is dropped, so climbing or falling does not count as progress.
        course.y = 0.0f;
        const float lengthSquared = glm::dot(course, course);
        if (lengthSquared > 1e-4f) {
            // Dividing by the squared length makes the dot product in Update a fraction: a course
            // of (0, 0, 50) gives (0, 0, 0.02), so a player 20 units along z reads 0.4. The check
            // above keeps a near-zero length out of the division.
            _towardsFinish = course / lengthSquared;
            _hasCourse = true;
        }
    }
    if (!_hasCourse) GetLog().Warning("LevelProgressView: no start marker or finish box in the level; the bar stays empty");
    // Set directly, since the maximum taken in Update would hold on to the last level's value.
    ShowProgress(0.0f);
}

void LevelProgressView::Update()
{
    PlayerView* player = _player.Get();
    if (!_hasCourse || !player) return;
    const float along = glm::dot(player->Position() - _start, _towardsFinish);
    ShowProgress(std::max(_progress, std::clamp(along, 0.0f, 1.0f)));
}

void LevelProgressView::ShowProgress(float progress)
{
    _progress = progress;
    if (RectTransform* fill = _fill.Get()) fill->SetAnchorMax(Vector2(progress, fill->AnchorMax().y));
}
