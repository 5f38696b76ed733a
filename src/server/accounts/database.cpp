/*
 * Keeps one SQLite connection and a cache of prepared statements behind a mutex. Opening sets up
 * the schema; after that each query takes the lock, fetches or prepares its statement, binds the
 * arguments, copies out all rows and resets the statement for its next use. Result codes from
 * these steps go through one check that throws with the connection's latest message.
 */
#include "server/accounts/database.h"

#include <sqlite3.h>

#include <stdexcept>

namespace kelvard {
namespace {

// How long a statement waits for a lock held by another connection before it fails as busy.
constexpr int kBusyMilliseconds = 3000;

/// Sessions and reset links are stored as digests, so a copy of the file lets nobody in.
constexpr const char* kSchema = R"(
  PRAGMA journal_mode = WAL;
  PRAGMA synchronous = FULL;
  CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY,
    email TEXT NOT NULL UNIQUE COLLATE NOCASE,
    password_hash TEXT NOT NULL,
    experience INTEGER NOT NULL DEFAULT 0,
    games_played INTEGER NOT NULL DEFAULT 0,
    games_won INTEGER NOT NULL DEFAULT 0,
    games_lost INTEGER NOT NULL DEFAULT 0,
    kills INTEGER NOT NULL DEFAULT 0,
    deaths INTEGER NOT NULL DEFAULT 0,
    shots_fired INTEGER NOT NULL DEFAULT 0,
    bombs_dropped INTEGER NOT NULL DEFAULT 0,
    bombs_hit INTEGER NOT NULL DEFAULT 0,
    zombie_kills INTEGER NOT NULL DEFAULT 0,
    soldier_kills INTEGER NOT NULL DEFAULT 0,
    offline_deaths INTEGER NOT NULL DEFAULT 0);
  CREATE INDEX IF NOT EXISTS accounts_by_rank ON accounts (kills DESC, id);
  CREATE TABLE IF NOT EXISTS sessions (digest TEXT PRIMARY KEY, account INTEGER NOT NULL, expires INTEGER NOT NULL);
  CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions (expires);
  CREATE TABLE IF NOT EXISTS resets (account INTEGER PRIMARY KEY, digest TEXT NOT NULL UNIQUE, expires INTEGER NOT NULL);
  CREATE TABLE IF NOT EXISTS high_scores (username TEXT PRIMARY KEY COLLATE NOCASE, score INTEGER NOT NULL);
  CREATE TRIGGER IF NOT EXISTS new_password_ends_sessions AFTER UPDATE OF password_hash ON accounts BEGIN
    DELETE FROM sessions WHERE account = new.id;
    DELETE FROM resets WHERE account = new.id;
  END;
  PRAGMA user_version = 1;
)";

// Copies each value as text, because SQLite's pointers hold only until the next step or reset.
// NULL becomes an empty string, which `Row::number` cannot parse and answers with an exception.
Database::Row readRow(sqlite3_stmt* statement) {
  Database::Row row;
  for (int column = 0; column < sqlite3_column_count(statement); ++column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    row.columns.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  return row;
}

// Places count from one. SQLite takes its own copy of the text, since a binding outlasts the reset
// and the cached statement would otherwise keep pointing at the caller's memory.
int bind(sqlite3_stmt* statement, int place, const Database::Argument& argument) {
  if (const auto* number = std::get_if<int64_t>(&argument)) return sqlite3_bind_int64(statement, place, *number);
  const auto text = std::get<std::string_view>(argument);
  return sqlite3_bind_text(statement, place, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

// A connection with unfinalized statements refuses to close. `statements_` is declared after
// `connection_` and so is destroyed first.
void Database::Close::operator()(sqlite3* connection) const { sqlite3_close(connection); }
void Database::Close::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

Database::Database(const std::string& path) {
  sqlite3* opened = nullptr;
  const int result = sqlite3_open(path.c_str(), &opened);
  // Even a failed open usually yields a handle, so it gets its owner before the check can throw;
  // the check also reads its message from there.
  connection_.reset(opened);
  check(result);
  // Set before the schema runs, which itself may have to wait for a lock.
  sqlite3_busy_timeout(opened, kBusyMilliseconds);
  check(sqlite3_exec(opened, kSchema, nullptr, nullptr, nullptr));
}

std::vector<Database::Row> Database::run(Sql sql, std::initializer_list<Argument> arguments) {
  const std::lock_guard lock(mutex_);
  // Resets on every way out, exceptions included, which ends the statement's transaction. Being
  // declared after the lock, it does so while the mutex is still held.
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared(sql.text), sqlite3_reset);
  int place = 0;
  for (const Argument& argument : arguments) check(bind(statement.get(), ++place, argument));

  std::vector<Row> rows;
  int result = SQLITE_OK;
  while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) rows.push_back(readRow(statement.get()));
  check(result);
  return rows;
}

// The cache compares addresses, not text. That works because `Sql` accepts only literals, which
// live as long as the program; equal text at two addresses is merely prepared twice.
sqlite3_stmt* Database::prepared(const char* sql) {
  auto& cached = statements_[sql];
  if (!cached) {
    sqlite3_stmt* statement = nullptr;
    // If this throws, the entry stays empty and the next call prepares again.
    check(sqlite3_prepare_v2(connection_.get(), sql, -1, &statement, nullptr));
    cached.reset(statement);
  }
  return cached.get();
}

void Database::check(int result) const {
  if (result != SQLITE_OK && result != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(connection_.get()));
}

}  // namespace kelvard
