#pragma once

#include "predel/Exception.h"
#include "predel/IMessageBoxes.h"
#include "predel/InstallContext.h"
#include "predel/Registry.h"

#include <iosfwd>
#include <string>

namespace Veltrane::Predel
{

/// Tells the user and the installer what happens: by progress lines, by message boxes and by the error record.
class Reporter
{
public:
    /// All four must outlive the reporter.
    Reporter(const InstallContext& context, const Registry& registry, IMessageBoxes& boxes, std::ostream& output);

    /// Flushes, so that the line comes before whatever an uninstaller prints.
    void WriteLine(const std::string& line);

    /// Prints the failure, then records it in a silent run and shows it in any other.
    void HandleException(const std::string& message, const Exception& exception);

    /// Records the code with its message, in a silent run or not.
    void ReportErrorCode(ErrorCode code);

    /// Writes no record from now on, since the file is not to be written without the lock; a record that is due is
    /// told as not written, for that reason.
    void RefuseRecords(std::string reason);

    /// Asks the user. A silent run agrees, except that without force it refuses a newer version and records the code.
    bool ConfirmRemoval(const std::string& prompt, bool installedIsNewer, ErrorCode code);

private:
    /// A record that cannot be written is told in one line of its own.
    void PutErrorInRegistry(const std::string& text, ErrorCode code);

    const InstallContext& m_context;
    const Registry& m_registry;
    IMessageBoxes& m_boxes;
    std::ostream& m_output;
    std::string m_recordRefusal; ///< Empty while records may be written.
};

} // namespace Veltrane::Predel
