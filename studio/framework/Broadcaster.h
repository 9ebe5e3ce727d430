#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Veltrane::AbxVeraZizovi
{

enum class EventCode
{
    StateChanged = 0,      ///< a tool's values or its overlay changed
    StateUpdated = 1,      ///< every listener treats it as StateChanged
    ImageChanged = 2,      ///< a tool ran, or the image of a group wants repainting
    ImageListChanged = 3,  ///< the text is the image's name
    ImageReplaced = 4,     ///< new pixels, maybe a new size; the text is the file's path if they were loaded from one
    RoiChanged = 5,        ///< the application's refresh broadcast
    VectorListChanged = 6, ///< the text is the vector's name
    SelectionChanged = 7   ///< of a result list
};

class Broadcaster;

class IObserver
{
public:
    virtual ~IObserver() = default;
    virtual void OnNotify(Broadcaster* source, EventCode code, const std::string& text) = 0;
};

/// Tells its observers of events, in the order in which they were added. An observer removes itself before it dies.
class Broadcaster
{
public:
    Broadcaster() = default;
    Broadcaster(const Broadcaster&) = delete;
    Broadcaster& operator=(const Broadcaster&) = delete;
    virtual ~Broadcaster();

    /// Does nothing for an observer that is there already.
    void AddObserver(IObserver* observer);
    void RemoveObserver(IObserver* observer);

    /// Observers may come and go meanwhile: one that was removed is not called. Their exceptions reach the caller.
    virtual void Notify(EventCode code, const std::string& text = {});

private:
    /// Shared with a running `Notify`, during which an observer may destroy the broadcaster.
    std::shared_ptr<std::vector<IObserver*>> m_observers = std::make_shared<std::vector<IObserver*>>();
};

} // namespace Veltrane::AbxVeraZizovi
