#pragma once
// SkinController: keeps the characters' skin holders. When a holder registers it dresses it: a
// runner (tag "Member") draws a random skin, the player (tag "Player") wears the skin stored under
// "SelectedSkin" (if any); other holders keep what their data shows. OnSelectSkin dresses every
// registered player holder at once; runners keep theirs. It stores nothing itself.
// Main thread only.

#include "engine/core/Ref.h"
#include "game/core/BaseController.h"
#include "game/core/SaveDataRepo.h"

#include <string>
#include <vector>

class SkinView;

class SkinController final : public BaseController {
public:
    explicit SkinController(MainController& main);

    void Initialize() override;

    // Registers a holder once (a second registration still dresses it again) and dresses it.
    void AddView(SkinView& view);
    void RemoveView(SkinView& view);
    size_t ViewCount() const { return _skinViews.size(); }

private:
    void SelectSkin(const std::string& skinName);
    static bool NamesASkinOf(const SkinView& view, std::string_view name);

    std::vector<Ref<SkinView>> _skinViews;
    SaveDataRepo _saveData;
};
