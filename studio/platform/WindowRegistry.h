#pragma once

#include "platform/WindowList.h"
#include "platform/WindowTable.h"

namespace Veltrane::TalvekStudio
{

/// The operation and tool windows that exist, each in a slot of its kind, and the broadcasts to them.
class WindowRegistry
{
public:
    WindowRegistry(const WindowTable& table, StudioState& state, wxWindow* parent);
    ~WindowRegistry();

    bool CanCreate(WindowKind kind) const { return m_table.factories.contains(kind); }

    /// The window in a slot; null for an empty slot, one out of range, or a window of another class.
    template <class WindowType = StudioWindow>
    WindowType* Find(WindowKind kind, int slot = 0) const
    {
        return dynamic_cast<WindowType*>(At(kind, slot));
    }

    /// The windows of a kind in slot order. Any kind of gauge gives the gauges of all five.
    std::vector<StudioWindow*> All(WindowKind kind) const;

    /// The first empty slot.
    int FindFreeSlot(WindowKind kind) const;

    /// Builds a window in the first empty slot, counts it, lists it and centres it; it is still hidden.
    StudioWindow& Create(WindowKind kind, const std::string& variableName = {});

    /// Shows a window, restored and in front, and gives it back its entry in the Window menu.
    void Show(StudioWindow& window);

    /// Opens a window of a gauge kind or FrameShape on a shape of a world's tree. Null when the kind has no row.
    StudioWindow* OpenShapeFrame(WindowKind kind, Ambrix::EShape& shape, const std::string& name, StudioWindow& world,
                                 bool isNew, bool declare);

    /// Hides a window, frees its slot and has it deleted when the current event is over. A world shape takes its gauges
    /// along, and the end of a colour lookup is broadcast.
    void Destroy(StudioWindow& window);

    /// Destroys every window and deletes them all now.
    void DestroyAll();

    /// Deletes the destroyed windows now. None of them may be handling an event.
    void DeleteDestroyed();

    WindowList& Entries() { return m_entries; }

    /// Brings the window of a Window menu entry to the front.
    void ActivateOperationWindow(int id);

    /// The matching or finding window that was activated last; null once it has gone.
    StudioWindow* GetActiveToolFrame() const { return m_activeToolFrame; }
    void SetActiveToolFrame(StudioWindow* window) { m_activeToolFrame = window; }

    /// Each calls one operation of the windows that it concerns, in a fixed order.
    void BroadcastImageListChanged() const;
    void BroadcastImageChanged() const;
    void BroadcastRoiChanged() const;
    void BroadcastOptionsChanged() const;
    void BroadcastVectorListChanged() const;
    void BroadcastKernelListChanged() const;

    /// Asks the tool windows' QueryClose until one objects. Returns whether none did.
    bool QueryCloseAll() const;

private:
    friend class StudioWindow;

    StudioWindow* At(WindowKind kind, int slot) const;
    bool Holds(const StudioWindow& window) const { return At(window.Kind(), window.Slot()) == &window; }
    void Forget(StudioWindow& window);
    void NotifyWorldShapeClosing(StudioWindow& world) const;

    /// Visits the windows of these kinds in order. A visit may destroy any of them.
    void ForEach(std::span<const WindowKind> kinds, const std::function<void(StudioWindow&)>& visit) const;

    const WindowTable& m_table;
    StudioState& m_state;
    wxWindow* m_parent;
    std::map<WindowKind, std::vector<StudioWindow*>> m_slots;
    std::vector<StudioWindow*> m_destroyed;
    WindowList m_entries;
    StudioWindow* m_activeToolFrame = nullptr;
};

} // namespace Veltrane::TalvekStudio
