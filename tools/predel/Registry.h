#pragma once

#include "predel/TrustedFile.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Veltrane::Predel
{

struct RegistryValue
{
    std::string name;
    std::string text;
};

/// The values that a key held when it was opened.
using RegistryKey = std::vector<RegistryValue>;

/// The value of that name, in any case, or nothing if it is missing or longer than 511 characters.
std::optional<std::string> ReadRegistryString(const RegistryKey& key, std::string_view name);

/// The keys of the register as one reading of it found them.
class RegistrySnapshot
{
public:
    explicit RegistrySnapshot(std::string contents);

    /// The key of that path, in any case, or nothing if it or the whole file is missing.
    std::optional<RegistryKey> OpenKey(std::string_view path) const;

private:
    std::string m_contents;
};

/// The machine's register of installed products: a UTF-8 INI file with one section for each key. In a value, \n, \r,
/// \t and \\ are escapes; quotes are ordinary text.
class Registry
{
public:
    /// The file that VELTRANE_PRODUCTS_FILE names, else /etc/veltrane/products.ini.
    static std::filesystem::path MachineFile();

    explicit Registry(std::filesystem::path file);

    /// Reads the file once, for the keys that are looked up together; the uninstallers change it, so a reading is
    /// taken afresh after each of them. The file names commands to run, so an Exception is thrown if anyone but root or
    /// the effective user could have written it or its folder, as it is if the file cannot be read or is too large.
    RegistrySnapshot Read() const;

    /// Read, for one key.
    std::optional<RegistryKey> OpenKey(std::string_view path) const;

    /// Sets values of a key, which is created if need be, and keeps all other lines, also those that another writer
    /// adds meanwhile. If that fails, or Read would refuse the file, it stays as it was and an Exception says why.
    void SetValues(std::string_view path, const std::vector<RegistryValue>& values) const;

    /// Waits until no other run holds the file, and keeps the others waiting until the lock ends; tells onWait once
    /// if it waits. Throws an Exception that says why if no lock of its own can be had.
    FileLock Lock(const std::function<void(const std::string&)>& onWait) const;

private:
    std::filesystem::path m_file;
};

} // namespace Veltrane::Predel
