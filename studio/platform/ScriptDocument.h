#pragma once

#include "platform/Document.h"

namespace Veltrane::AbxVeraZizovi
{
enum class ScriptLanguage;
}

namespace Veltrane::TalvekStudio
{

/// What the main frame needs of the document that the script template makes.
class ScriptDocument : public Document
{
public:
    virtual AbxVeraZizovi::ScriptLanguage GetLanguage() const = 0;
    virtual void SetLanguage(AbxVeraZizovi::ScriptLanguage language) = 0;

    /// The declarations followed by the operations, as the window shows them.
    virtual std::string GetText() const = 0;
};

} // namespace Veltrane::TalvekStudio
