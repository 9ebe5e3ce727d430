#pragma once

#include <string>

namespace Veltrane::AbxVeraZizovi
{

enum class RequestKind
{
    SizeChanged = 0,
    Freeze = 1,
    Thaw = 2,
    ShowWindow = 3, ///< the named window, which is created on first use
    CloseWindow = 4
};

/// The name under which a tool's result view is requested.
inline constexpr char kResultsWindow[] = "Results";

/// A link in the chain from a control through its panel up to its dialog.
class RequestHandler
{
public:
    virtual ~RequestHandler() = default;

    void SetDelegate(RequestHandler* delegate) { m_delegate = delegate; }

    /// Passes the request on; without a delegate it is dropped and the answer is 0.
    /// `key` is the full name of the property that the named window is about.
    virtual int HandleRequest(RequestKind kind, const std::string& name = {}, const std::string& key = {})
    {
        return m_delegate ? m_delegate->HandleRequest(kind, name, key) : 0;
    }

private:
    RequestHandler* m_delegate = nullptr;
};

} // namespace Veltrane::AbxVeraZizovi
