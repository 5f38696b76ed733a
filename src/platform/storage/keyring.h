#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kelvard {

/// Protected storage for passwords.
class Keyring {
 public:
  virtual ~Keyring() = default;

  virtual std::optional<std::string> read(const std::string& name) = 0;
  /// Says whether the secret is now kept.
  virtual bool store(const std::string& name, const std::string& secret) = 0;
  virtual void erase(const std::string& name) = 0;
};

/// The desktop's secret service; where none runs, it remembers nothing.
std::shared_ptr<Keyring> systemKeyring();

class MemoryKeyring final : public Keyring {
 public:
  std::optional<std::string> read(const std::string& name) override;
  bool store(const std::string& name, const std::string& secret) override;
  void erase(const std::string& name) override { secrets_.erase(name); }

 private:
  std::map<std::string, std::string> secrets_;
};

/// The current application's; without that device, one that remembers nothing.
Keyring& keyring();

}  // namespace kelvard
