#include "platform/WindowRegistry.h"

#include <wx/toplevel.h>

#include <algorithm>

namespace Veltrane::TalvekStudio
{
namespace
{

using enum WindowKind;

/// Stands for the five kinds of gauges, which share their slots.
constexpr WindowKind kGauges = PointGauge;

constexpr WindowKind kImageUsers[] = {
    ArithLogic, Convolution,  ScaleRotate,     Morphology,      Equalize,   Contour,  Threshold, ColorThreshold,
    Profile,    Projection,   ColorComponent,  ColorGainOffset, Match,      Find,     OCV,       MatrixCode,
    QRCode,     WhiteBalance, ColorConversion, GainOffset,      Uniformize, Register, RingWarp,  BarCode,
    OCR};
constexpr WindowKind kWorldsThenGauges[] = {WorldShape, kGauges};
constexpr WindowKind kGaugesThenWorlds[] = {kGauges, WorldShape};
constexpr WindowKind kRoiUsers[] = {OCR, OCV, MatrixCode};
constexpr WindowKind kAngleUsers[] = {ScaleRotate, Match, Find, RingWarp, OCV, BarCode};
constexpr WindowKind kVectorUsers[] = {Contour, Profile, Projection, Uniformize};
constexpr WindowKind kKernelUsers[] = {Convolution};
constexpr WindowKind kLookupUsers[] = {ColorComponent, ColorGainOffset, ColorThreshold,
                                       WhiteBalance,   ColorConversion, ArithLogic};
constexpr WindowKind kShapes[] = {kGauges, FrameShape};
constexpr WindowKind kAskedAtExit[] = {OCV, WorldShape, kGauges, FrameShape, MatrixCode, Match, Find, BarCode};

WindowKind SlotKind(WindowKind kind)
{
    return Describe(kind).life == WindowLife::Shape && kind != FrameShape ? kGauges : kind;
}

} // namespace

WindowRegistry::WindowRegistry(const WindowTable& table, StudioState& state, wxWindow* parent)
    : m_table(table), m_state(state), m_parent(parent)
{
}

WindowRegistry::~WindowRegistry()
{
    DestroyAll();
}

StudioWindow* WindowRegistry::At(WindowKind kind, int slot) const
{
    const auto slots = m_slots.find(SlotKind(kind));
    return slots != m_slots.end() && slot >= 0 && slot < std::ssize(slots->second) ? slots->second[slot] : nullptr;
}

std::vector<StudioWindow*> WindowRegistry::All(WindowKind kind) const
{
    const auto slots = m_slots.find(SlotKind(kind));
    std::vector<StudioWindow*> windows = slots != m_slots.end() ? slots->second : std::vector<StudioWindow*>();
    std::erase(windows, nullptr);
    return windows;
}

int WindowRegistry::FindFreeSlot(WindowKind kind) const
{
    int slot = 0;
    while (At(kind, slot))
        ++slot;
    return slot;
}

StudioWindow& WindowRegistry::Create(WindowKind kind, const std::string& variableName)
{
    const WindowSite site{*this, m_parent, kind, FindFreeSlot(kind), variableName};
    StudioWindow& window = *m_table.factories.at(kind)(site);

    std::vector<StudioWindow*>& slots = m_slots[SlotKind(kind)];
    slots.resize(std::max<size_t>(slots.size(), site.slot + 1));
    slots[site.slot] = &window;
    if (const auto counter = Describe(kind).counter)
        ++m_state.counters[*counter];
    window.m_windowId = m_entries.AddNewWindowEntry(site.Title());
    window.Window().CentreOnParent();
    return window;
}

void WindowRegistry::Show(StudioWindow& window)
{
    m_entries.AddWindowEntry(window.m_site.Title(), window.m_windowId);
    wxTopLevelWindow& top = window.Window();
    if (top.IsIconized())
        top.Iconize(false);
    if (!top.Show())
        top.Raise();
}

StudioWindow* WindowRegistry::OpenShapeFrame(WindowKind kind, Ambrix::EShape& shape, const std::string& name,
                                             StudioWindow& world, bool isNew, bool declare)
{
    if (!CanCreate(kind))
        return nullptr;
    StudioWindow& window = Create(kind, name);
    Show(window);
    if (declare)
        window.DeclareInScript();
    dynamic_cast<ShapeWindow&>(window).AdoptShape(shape, world, isNew);
    window.Window().Raise();
    return &window;
}

void WindowRegistry::Destroy(StudioWindow& window)
{
    if (!Holds(window) || std::ranges::count(m_destroyed, &window))
        return;
    if (window.Kind() == WorldShape)
        NotifyWorldShapeClosing(window);

    m_destroyed.push_back(&window);
    window.OnDestroying();
    window.Withdraw();
    m_slots[SlotKind(window.Kind())][window.Slot()] = nullptr;
    if (m_activeToolFrame == &window)
        m_activeToolFrame = nullptr;
    const bool wasLookup = window.Kind() == ColorLookup;
    window.Window().Destroy();

    if (wasLookup)
        ForEach(kLookupUsers, &StudioWindow::OnColorLookupListChanged);
}

void WindowRegistry::DestroyAll()
{
    const auto destroy = [this](StudioWindow& window) { Destroy(window); };
    ForEach(kShapes, destroy);
    for (const WindowKindInfo& info : AllWindowKinds())
        ForEach({&info.kind, 1}, destroy);
    DeleteDestroyed();
}

void WindowRegistry::DeleteDestroyed()
{
    while (!m_destroyed.empty())
        delete m_destroyed.front();
}

void WindowRegistry::Forget(StudioWindow& window)
{
    std::erase(m_destroyed, &window);
    if (m_activeToolFrame == &window)
        m_activeToolFrame = nullptr;
    if (Holds(window))
    {
        m_slots[SlotKind(window.Kind())][window.Slot()] = nullptr;
        m_entries.RemoveWindowEntry(window.m_windowId);
    }
}

void WindowRegistry::ActivateOperationWindow(int id)
{
    for (const auto& slots : m_slots)
        for (StudioWindow* window : slots.second)
            if (window && window->m_windowId == id)
                return Show(*window);
}

void WindowRegistry::ForEach(std::span<const WindowKind> kinds, const std::function<void(StudioWindow&)>& visit) const
{
    for (const WindowKind kind : kinds)
    {
        const auto slots = m_slots.find(SlotKind(kind));
        for (size_t slot = 0; slots != m_slots.end() && slot < slots->second.size(); ++slot)
            if (StudioWindow* window = slots->second[slot])
                visit(*window);
    }
}

void WindowRegistry::NotifyWorldShapeClosing(StudioWindow& world) const
{
    ForEach(kShapes, [&](StudioWindow& window) { dynamic_cast<ShapeWindow&>(window).OnWorldShapeClosing(world); });
}

void WindowRegistry::BroadcastImageListChanged() const
{
    ForEach(kImageUsers, &StudioWindow::OnImageListChanged);
    ForEach(kWorldsThenGauges, &StudioWindow::OnImageListChanged);
}

void WindowRegistry::BroadcastImageChanged() const
{
    ForEach(kImageUsers, [](StudioWindow& window) {
        if (window.Kind() != WindowKind::Find || window.Window().IsShown())
            window.OnImageChanged();
    });
    ForEach(kGaugesThenWorlds, &StudioWindow::OnImageChanged);
}

void WindowRegistry::BroadcastRoiChanged() const
{
    ForEach(kRoiUsers, &StudioWindow::OnRoiChanged);
}

void WindowRegistry::BroadcastOptionsChanged() const
{
    ForEach(kAngleUsers, &StudioWindow::OnOptionsChanged);
}

void WindowRegistry::BroadcastVectorListChanged() const
{
    ForEach(kVectorUsers, &StudioWindow::OnVectorListChanged);
}

void WindowRegistry::BroadcastKernelListChanged() const
{
    ForEach(kKernelUsers, &StudioWindow::OnKernelListChanged);
}

bool WindowRegistry::QueryCloseAll() const
{
    bool agreed = true;
    ForEach(kAskedAtExit, [&](StudioWindow& window) { agreed = agreed && window.QueryClose() != Answer::Cancel; });
    return agreed;
}

} // namespace Veltrane::TalvekStudio
