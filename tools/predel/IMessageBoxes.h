#pragma once

#include <string>

namespace Veltrane::Predel
{

/// The two things that the program has to say to a person. Texts are UTF-8.
class IMessageBoxes
{
public:
    virtual ~IMessageBoxes() = default;

    virtual void ShowError(const std::string& caption, const std::string& text) = 0;

    /// True if the answer is Yes.
    virtual bool Ask(const std::string& caption, const std::string& question) = 0;
};

} // namespace Veltrane::Predel
