#pragma once
// UISystem: the engine system behind the canvases. Each frame, in BeginFrame (after the pointer
// input has been read, before any Update), it turns the pointers into button clicks, so a
// button's listeners and the game's own touch handling see the same frame; the pointers are only
// read, never consumed. After the 3D scene it lays the canvases out and draws them as the
// Renderer's overlay. The layout runs once a frame: BeginFrame hit-tests on a fresh one when a
// pointer is down or moving, or when the one made for drawing the frame before may no longer hold
// (nothing drawn, another screen size, canvases added or removed); otherwise the drawing's layout
// of the frame before stands until this frame's drawing.
//
// Clicks: a press goes to the button of the topmost element that takes hits under the pointer
// (a panel, or a button that cannot be clicked, catches it so nothing below is pressed); the
// release must come over that same button, which must still be clickable. Each finger and the
// mouse are tracked on their own. Main thread only.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/RenderOverlay.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/PointerSample.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayoutPass.h"
#include "engine/ui/UIRect.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class Button;
class Canvas;
class Font;
class PointerInput;
class Renderer;
class UIRenderer;
class World;

class UISystem final : public WorldSystem, public RenderOverlay {
public:
    // The faces shipped with the content, relative to the content folder.
    static constexpr const char* kDefaultFontFile = "fonts/DejaVuSans.ttf";
    static constexpr const char* kDefaultBoldFontFile = "fonts/DejaVuSans-Bold.ttf";
    static constexpr int kMaxPointers = 16;

    explicit UISystem(World& world);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // --- the screen ---
    // Fixes the screen size (and, optionally, its safe area) in pixels instead of asking the
    // Renderer; for tests and tools. Without either, a 540x960 screen is assumed.
    void SetScreenSize(Vector2 size);
    void SetSafeArea(const UIRect& area);
    Vector2 ScreenSize() const;
    UIRect SafeArea() const;

    // --- layout and hits ---
    // Lays every canvas out for the current screen now (also done at the start of each frame and
    // before drawing). Rectangles read afterwards are up to date.
    void Layout();
    const UILayoutPass& LastLayout() const { return _layout; }
    // Feeds one frame of pointer changes: presses, moves, releases and the clicks they make. Lays
    // out first. BeginFrame calls it with the pointer input of the frame.
    void ProcessPointers(std::span<const PointerSample> pointers);

    // --- fonts ---
    // The face for a style (the bold one falls back to the normal one); nullptr when no font
    // could be loaded (logged once).
    const Font* GetFont(FontStyle style);
    // A relative path is read from the content folder (the scene manager's, or the built-in one).
    void SetFontFile(FontStyle style, std::string path);
    GlyphAtlas& Atlas() { return _atlas; }
    // Size a label's text needs at its font size: unwrapped, or wrapped at `wrapWidth` (> 0).
    Vector2 PreferredSize(Text& text, float wrapWidth = 0.0f);

    // --- canvases (called by Canvas) ---
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // The top-level canvases in draw order.
    std::span<Canvas* const> Canvases();

    // Raised before the listeners of every button a pointer clicks (the game's tap sound).
    Event<> OnButtonClicked;

    // --- WorldSystem / RenderOverlay ---
    void BeginFrame() override;
    void OnComponentDestroyed(Component& component) override;
    void DrawOverlay(int framebufferWidth, int framebufferHeight) override;
    bool HidesWhatIsBelow(int framebufferWidth, int framebufferHeight) override;
    bool RepeatsLastFrame(int framebufferWidth, int framebufferHeight) override;

    World& GetWorld() { return _world; }
    // The draw calls of the last UI frame drawn (0 before the first).
    int LastDrawCalls() const;
    // Whether the last UI frame was laid over the scene from the picture kept of it (see
    // UIRenderer): the UI drew what it drew the frame before.
    bool LastDrawnFromPicture() const;

private:
    struct Press {
        int id = 0;
        bool used = false;
        Ref<Button> button;
    };
    Press* FindPress(int id);
    Press* NewPress(int id);
    void Layout(Vector2 screen, const UIRect& safe);
    void ReadPointerInput();
    void ConnectRenderer();

    World& _world;
    Renderer* _renderer = nullptr;
    PointerInput* _input = nullptr;
    std::optional<Vector2> _screenSize;
    std::optional<UIRect> _safeArea;

    std::vector<Ref<Canvas>> _canvases;
    std::vector<Canvas*> _ordered;
    UILayoutPass _layout;

    std::array<Press, kMaxPointers> _presses{};
    std::array<Ref<Button>, kMaxPointers> _clicks{};
    std::vector<PointerSample> _samples;

    std::string _fontFiles[2] = {kDefaultFontFile, kDefaultBoldFontFile};
    std::shared_ptr<Font> _fonts[2];
    bool _fontTried[2] = {false, false};
    GlyphAtlas _atlas;
    std::unique_ptr<UIRenderer> _drawer;
    // The frame (and size) HidesWhatIsBelow laid the UI out for; DrawOverlay then draws that.
    int64_t _laidOutForDrawing = -1;
    Vector2 _laidOutSize{0.0f};
    UIRect _laidOutSafe;
    // The last layout was made to draw the frame before (and nothing has been laid out since).
    bool _drawnLayoutFresh = false;
    bool _canvasesChanged = true;
};
