#include "documents/lists/VectorListManager.h"

namespace Veltrane::AbxVeraZizovi
{
namespace
{

std::unique_ptr<VectorListManager> instance;

} // namespace

VectorListManager& VectorListManager::Instance()
{
    if (!instance)
        instance.reset(new VectorListManager);
    return *instance;
}

void VectorListManager::Release()
{
    instance.reset();
}

bool VectorListManager::Contains(const std::string& name)
{
    return Instance().m_handlers.contains(name);
}

VectorHandler* VectorListManager::FindVector(const std::string& name)
{
    return Contains(name) ? Instance().m_handlers[name].get() : nullptr;
}

StringList VectorListManager::ListVectors(VectorTypes types)
{
    StringList names;
    for (const auto& [name, handler] : Instance().m_handlers)
        if (types.Contains(handler->GetType()))
            names.push_back(name);
    return names;
}

VectorHandler& VectorListManager::CreateVector(const VectorDescription& description)
{
    if (Contains(description.name))
        throw VeraZizoviException("An vector with the same name already exists!");
    auto handler = ObjectFactory::CreateVector(description);
    if (!handler)
        throw VeraZizoviException("Unable to create vector!");

    VectorHandler& added = *(Instance().m_handlers[description.name] = std::move(handler));
    Instance().Notify(EventCode::VectorListChanged, description.name);
    return added;
}

void VectorListManager::RemoveVector(const std::string& name)
{
    auto entry = Instance().m_handlers.extract(name);
    if (entry.empty())
        return;
    entry.mapped().reset();
    Instance().Notify(EventCode::VectorListChanged, entry.key());
}

void VectorListManager::AddObserver(IObserver* observer)
{
    Instance().Broadcaster::AddObserver(observer);
}

void VectorListManager::RemoveObserver(IObserver* observer)
{
    Instance().Broadcaster::RemoveObserver(observer);
}

Ambrix::EVector* FindVectorByName(const std::string& name)
{
    const VectorHandler* handler = VectorListManager::FindVector(name);
    return handler ? handler->GetVector() : nullptr;
}

} // namespace Veltrane::AbxVeraZizovi
