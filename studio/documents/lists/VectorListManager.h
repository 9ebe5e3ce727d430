#pragma once

#include "documents/lists/ObjectFactory.h"

#include <map>

namespace Veltrane::AbxVeraZizovi
{

/// The studio's named vectors. Each change of the list is announced as `VectorListChanged` with the vector's name.
class VectorListManager : public Broadcaster
{
public:
    static VectorListManager& Instance();
    /// Deletes every vector and forgets the observers, without a notification.
    static void Release();

    static bool Contains(const std::string& name);
    /// Null for an unknown name.
    static VectorHandler* FindVector(const std::string& name);
    /// In name order.
    static StringList ListVectors(VectorTypes types);

    /// Throws `VeraZizoviException`.
    static VectorHandler& CreateVector(const VectorDescription& description);
    /// Does nothing for an unknown name.
    static void RemoveVector(const std::string& name);

    static void AddObserver(IObserver* observer);
    static void RemoveObserver(IObserver* observer);

private:
    VectorListManager() = default;

    std::map<std::string, std::unique_ptr<VectorHandler>> m_handlers;
};

/// Null for an unknown name.
Ambrix::EVector* FindVectorByName(const std::string& name);

} // namespace Veltrane::AbxVeraZizovi
