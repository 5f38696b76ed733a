#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kelvard {

/// An SQLite database that any thread may use. Failures throw `std::runtime_error`.
class Database {
 public:
  using Argument = std::variant<int64_t, std::string_view>;

  struct Row {
    std::vector<std::string> columns;
    const std::string& text(size_t column) const { return columns.at(column); }
    int64_t number(size_t column) const { return std::stoll(text(column)); }
  };

  /// Only a literal converts to this, so no query can be pieced together from a client's text.
  struct Sql {
    consteval Sql(const char* literal) : text(literal) {}
    const char* text;
  };

  static constexpr const char* kInMemory = ":memory:";

  /// Creates the file and its tables if they are missing, and makes sure that it can be written.
  explicit Database(const std::string& path);

  /// Runs one prepared statement as a transaction. What it wrote is on the disk when it returns.
  std::vector<Row> run(Sql sql, std::initializer_list<Argument> arguments = {});

 private:
  struct Close {
    void operator()(sqlite3* connection) const;
    void operator()(sqlite3_stmt* statement) const;
  };

  sqlite3_stmt* prepared(const char* sql);
  void check(int result) const;

  std::mutex mutex_;
  std::unique_ptr<sqlite3, Close> connection_;
  std::map<const char*, std::unique_ptr<sqlite3_stmt, Close>> statements_;
};

}  // namespace kelvard
