#include "engine/ui/UISystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIRenderer.h"

#include <algorithm>

namespace {
constexpr Vector2 kFallbackScreen{540.0f, 960.0f};
}

UISystem::UISystem(World& world) : _world(world)
{
    _samples.reserve(kMaxPointers);
    _canvases.reserve(8);
    _ordered.reserve(8);
    // Canvases made before the system was added register now.
    for (Canvas* canvas : world.FindObjectsOfType<Canvas>(true)) AddCanvas(*canvas);
}

// The Renderer keeps a plain pointer to this overlay; both are systems of the same World and are
// destroyed together, when no frame runs, so there is nothing to unregister here.
UISystem::~UISystem() = default;

// ---------------------------------------------------------------- the screen

void UISystem::SetScreenSize(Vector2 size) { _screenSize = glm::max(size, Vector2(0.0f)); }
void UISystem::SetSafeArea(const UIRect& area) { _safeArea = area; }

Vector2 UISystem::ScreenSize() const
{
    if (_screenSize) return *_screenSize;
    if (_renderer)
        return Vector2(static_cast<float>(_renderer->ScreenWidth()), static_cast<float>(_renderer->ScreenHeight()));
    return kFallbackScreen;
}

UIRect UISystem::SafeArea() const
{
    Vector2 screen = ScreenSize();
    UIRect whole{0.0f, 0.0f, screen.x, screen.y};
    UIRect area = whole;
    if (_safeArea) {
        area = *_safeArea;
    } else if (_renderer && !_screenSize) {
        PixelRect r = _renderer->SafeArea();
        area = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                static_cast<float>(r.height)};
    }
    // A safe area reaching off the screen, or an empty one, would hide the controls: clamp it.
    Vector2 min = glm::clamp(area.Min(), whole.Min(), whole.Max());
    Vector2 max = glm::clamp(area.Max(), whole.Min(), whole.Max());
    if (max.x <= min.x || max.y <= min.y) return whole;
    return UIRect::FromMinMax(min, max);
}

// ---------------------------------------------------------------- canvases

void UISystem::AddCanvas(Canvas& canvas)
{
    for (const auto& c : _canvases)
        if (c.Get() == &canvas) return;
    _canvases.emplace_back(&canvas);
    _canvasesChanged = true;
}

void UISystem::RemoveCanvas(Canvas& canvas)
{
    std::erase_if(_canvases, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
    _canvasesChanged = true;
}

void UISystem::OnComponentDestroyed(Component& component)
{
    if (auto* canvas = dynamic_cast<Canvas*>(&component)) RemoveCanvas(*canvas);
}

std::span<Canvas* const> UISystem::Canvases()
{
    _ordered.clear();
    for (const auto& ref : _canvases) {
        Canvas* canvas = ref.Get();
        if (!canvas || canvas->GetGameObject().IsDestroyed()) continue;
        // A canvas inside another canvas is drawn as part of the outer one.
        GameObject* parent = canvas->GetGameObject().Parent();
        if (parent && parent->GetComponentInParent<Canvas>()) continue;
        _ordered.push_back(canvas);
    }
    // Insertion sort: stable, and it allocates nothing (a handful of canvases).
    for (size_t i = 1; i < _ordered.size(); ++i) {
        Canvas* c = _ordered[i];
        size_t j = i;
        for (; j > 0 && _ordered[j - 1]->SortingOrder() > c->SortingOrder(); --j) _ordered[j] = _ordered[j - 1];
        _ordered[j] = c;
    }
    return _ordered;
}

// ---------------------------------------------------------------- layout and pointers

void UISystem::Layout() { Layout(ScreenSize(), SafeArea()); }

void UISystem::Layout(Vector2 screen, const UIRect& safe) { _layout.Run(Canvases(), screen, safe, _world.GetLog()); }

UISystem::Press* UISystem::FindPress(int id)
{
    for (Press& p : _presses)
        if (p.used && p.id == id) return &p;
    return nullptr;
}

UISystem::Press* UISystem::NewPress(int id)
{
    for (Press& p : _presses)
        if (!p.used) {
            p.used = true;
            p.id = id;
            p.button.Reset();
            return &p;
        }
    return nullptr;  // more fingers than anyone has: the extra ones press nothing
}

void UISystem::ProcessPointers(std::span<const PointerSample> pointers)
{
    Layout();
    size_t clickCount = 0;
    for (const PointerSample& s : pointers) {
        Press* press = FindPress(s.id);
        switch (s.phase) {
        case PointerPhase::Began: {
            // A press we never saw end (a lost release) is dropped without a click.
            if (press) {
                if (Button* b = press->button.Get()) b->SetPressed(false);
                press->used = false;
            }
            press = NewPress(s.id);
            if (!press) break;
            if (Button* b = _layout.ButtonAt(s.position)) {
                press->button = b;
                b->SetPressed(true);
            }
            break;
        }
        case PointerPhase::Moved:
        case PointerPhase::Stationary:
            if (press)
                if (Button* b = press->button.Get()) b->SetPressed(_layout.ButtonAt(s.position) == b);
            break;
        case PointerPhase::Ended:
        case PointerPhase::Canceled:
            if (!press) break;
            if (Button* b = press->button.Get()) {
                b->SetPressed(false);
                if (s.phase == PointerPhase::Ended && _layout.ButtonAt(s.position) == b && clickCount < _clicks.size())
                    _clicks[clickCount++] = b;
            }
            press->used = false;
            press->button.Reset();
            break;
        }
    }
    // Clicks run after every pointer of the frame has been read, so what one listener changes
    // cannot redirect another finger's release.
    for (size_t i = 0; i < clickCount; ++i) {
        Ref<Button> target = _clicks[i];
        _clicks[i].Reset();
        Button* b = target.Get();
        if (!b || !b->CanBeClicked()) continue;
        OnButtonClicked.Raise();
        b->Click();
    }
}

void UISystem::ConnectRenderer()
{
    if (_renderer) return;
    _renderer = _world.GetSystem<Renderer>();
    if (_renderer) _renderer->AddOverlay(this);
}

void UISystem::BeginFrame()
{
    ConnectRenderer();
    ReadPointerInput();
    // The layout made to draw the frame before still holds when no pointer needs a hit test now,
    // the screen is the same and no canvas came or went since: what runs between the drawing and
    // this point (the end-of-frame destruction, scene loads) touches the UI only through those.
    // A frame without a pointer then lays the UI out once, to draw it.
    const bool drawnLayoutHolds = _drawnLayoutFresh && !_canvasesChanged && _laidOutSize == ScreenSize() &&
                                  _laidOutSafe == SafeArea();
    _drawnLayoutFresh = false;
    _canvasesChanged = false;
    if (!_samples.empty() || !drawnLayoutHolds) ProcessPointers(_samples);
}

namespace {
PointerPhase PhaseOf(TouchPhase phase)
{
    switch (phase) {
    case TouchPhase::Began: return PointerPhase::Began;
    case TouchPhase::Moved: return PointerPhase::Moved;
    case TouchPhase::Stationary: return PointerPhase::Stationary;
    case TouchPhase::Ended: return PointerPhase::Ended;
    default: return PointerPhase::Canceled;
    }
}
}  // namespace

void UISystem::ReadPointerInput()
{
    _samples.clear();
    if (!_input) _input = _world.GetSystem<PointerInput>();
    if (!_input) return;
    const int touches = _input->TouchCount();
    for (int i = 0; i < touches && _samples.size() < kMaxPointers; ++i) {
        const Touch& t = _input->GetTouch(i);
        _samples.push_back({t.fingerId, t.position, PhaseOf(t.phase)});
    }
    // PointerInput also plays the first finger as the mouse; while fingers are down the mouse is
    // left alone, so one tap is never two presses.
    if (touches > 0) return;
    Vector2 at = _input->MousePosition();
    if (_input->GetMouseButtonDown(0))
        _samples.push_back({PointerSample::kMouseId, at, PointerPhase::Began});
    else if (_input->GetMouseButtonUp(0))
        _samples.push_back({PointerSample::kMouseId, at, PointerPhase::Ended});
    else if (_input->GetMouseButton(0))
        _samples.push_back({PointerSample::kMouseId, at, PointerPhase::Moved});
}

// ---------------------------------------------------------------- fonts

void UISystem::SetFontFile(FontStyle style, std::string path)
{
    int i = style == FontStyle::Bold ? 1 : 0;
    _fontFiles[i] = std::move(path);
    _fonts[i].reset();
    _fontTried[i] = false;
}

const Font* UISystem::GetFont(FontStyle style)
{
    int i = style == FontStyle::Bold ? 1 : 0;
    if (!_fontTried[i]) {
        _fontTried[i] = true;
        std::string path = _fontFiles[i];
        if (!path.empty() && path.front() != '/') {
            auto* scenes = _world.GetSystem<SceneManager>();
            path = (scenes ? scenes->GetResources().ContentRoot() : Resources::DefaultContentRoot()) + "/" + path;
        }
        _fonts[i] = Font::Load(path, _world.GetLog());
    }
    if (_fonts[i]) return _fonts[i].get();
    return i == 1 ? GetFont(FontStyle::Normal) : nullptr;
}

Vector2 UISystem::PreferredSize(Text& text, float wrapWidth)
{
    const Font* font = GetFont(text.Style());
    if (!font) return Vector2(0.0f);
    TextLayout layout;
    TextSettings settings = text.Settings(Vector2(wrapWidth > 0.0f ? wrapWidth : 0.0f, 0.0f));
    settings.wrap = wrapWidth > 0.0f && settings.wrap;
    layout.Build(*font, text.GetText(), settings);
    return layout.Size();
}

// ---------------------------------------------------------------- drawing

bool UISystem::HidesWhatIsBelow(int framebufferWidth, int framebufferHeight)
{
    Vector2 screen(static_cast<float>(framebufferWidth), static_cast<float>(framebufferHeight));
    UIRect safe = SafeArea();
    if (ScreenSize() != screen) safe = UIRect{0.0f, 0.0f, screen.x, screen.y};
    Layout(screen, safe);
    _laidOutForDrawing = _world.GetTime().FrameCount();
    _laidOutSize = screen;
    _laidOutSafe = safe;
    _drawnLayoutFresh = true;
    // Gathered now, so the Renderer can ask whether the UI draws what it drew the frame before.
    if (!_drawer) _drawer = std::make_unique<UIRenderer>(*this);
    _drawer->Prepare(_layout.Elements(), framebufferWidth, framebufferHeight);
    return LastScreenCover(_layout.Elements(), screen.x, screen.y) < _layout.Elements().size();
}

bool UISystem::RepeatsLastFrame(int framebufferWidth, int framebufferHeight)
{
    Vector2 screen(static_cast<float>(framebufferWidth), static_cast<float>(framebufferHeight));
    return _drawer && _laidOutForDrawing == _world.GetTime().FrameCount() && _laidOutSize == screen &&
           _drawer->Repeats();
}

void UISystem::DrawOverlay(int framebufferWidth, int framebufferHeight)
{
    Vector2 screen(static_cast<float>(framebufferWidth), static_cast<float>(framebufferHeight));
    UIRect safe = SafeArea();
    if (ScreenSize() != screen) safe = UIRect{0.0f, 0.0f, screen.x, screen.y};
    if (!_drawer) _drawer = std::make_unique<UIRenderer>(*this);
    // Laid out and gathered already when the Renderer asked whether the UI hides the scene.
    if (_laidOutForDrawing != _world.GetTime().FrameCount() || _laidOutSize != screen) {
        Layout(screen, safe);
        _laidOutSize = screen;
        _laidOutSafe = safe;
        _drawer->Prepare(_layout.Elements(), framebufferWidth, framebufferHeight);
    }
    _laidOutForDrawing = -1;
    _drawnLayoutFresh = true;
    _drawer->DrawPrepared();
}

int UISystem::LastDrawCalls() const { return _drawer ? static_cast<int>(_drawer->LastBatch().DrawCalls().size()) : 0; }

bool UISystem::LastDrawnFromPicture() const { return _drawer && _drawer->LastDrawnFromPicture(); }
