#include "platform/posix/machine_db.h"

#include <unistd.h>

#include <memory>

#include "platform/machine.h"

namespace vx::platform::posix {

namespace {

constexpr int kBusyTimeoutMs = 15000;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS reg_keys(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  hive INTEGER NOT NULL,
  path TEXT NOT NULL COLLATE NOCASE,
  parent TEXT NOT NULL COLLATE NOCASE,
  name TEXT NOT NULL,
  UNIQUE(hive, path));
CREATE INDEX IF NOT EXISTS reg_keys_parent ON reg_keys(hive, parent);
CREATE TABLE IF NOT EXISTS reg_values(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  hive INTEGER NOT NULL,
  key TEXT NOT NULL COLLATE NOCASE,
  name TEXT NOT NULL COLLATE NOCASE,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  UNIQUE(hive, key, name));
CREATE TABLE IF NOT EXISTS msi_products(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  code TEXT NOT NULL COLLATE NOCASE,
  name TEXT NOT NULL,
  version TEXT NOT NULL,
  context INTEGER NOT NULL,
  UNIQUE(code, context));
CREATE TABLE IF NOT EXISTS msi_properties(
  code TEXT NOT NULL COLLATE NOCASE,
  context INTEGER NOT NULL,
  property TEXT NOT NULL COLLATE NOCASE,
  value TEXT NOT NULL,
  UNIQUE(code, context, property));
CREATE TABLE IF NOT EXISTS msi_applied(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  code TEXT NOT NULL COLLATE NOCASE,
  kind TEXT NOT NULL,
  hive INTEGER NOT NULL DEFAULT 0,
  path TEXT NOT NULL,
  name TEXT NOT NULL DEFAULT '');
)sql";

struct Connection {
    std::string root;
    pid_t pid = 0;
    sqlite3* db = nullptr;
    ~Connection() {
        if (db != nullptr) {
            sqlite3_close_v2(db);
        }
    }
};

std::recursive_mutex& DbMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

Connection& CurrentConnection() {
    static Connection connection;
    return connection;
}

}  // namespace

Statement::Statement(sqlite3* db, const char* sql) {
    if (db == nullptr || sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        stmt_ = nullptr;
        failed_ = true;
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement& Statement::Bind(int index, const std::string& text) {
    if (stmt_ != nullptr &&
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

Statement& Statement::BindBlob(int index, const std::string& bytes) {
    if (stmt_ != nullptr &&
        sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (stmt_ != nullptr && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

bool Statement::Step() {
    if (stmt_ == nullptr || failed_) {
        return false;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        failed_ = true;
    }
    return false;
}

bool Statement::Run() {
    while (Step()) {
    }
    return !failed_;
}

std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

std::string Statement::Blob(int column) const {
    const void* data = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                : std::string();
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

Transaction::Transaction(sqlite3* db) : db_(db) {
    begun_ = db_ != nullptr &&
             sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

Transaction::~Transaction() {
    if (begun_ && !done_) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

bool Transaction::Commit() {
    if (!begun_ || done_) {
        return false;
    }
    done_ = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    return done_;
}

sqlite3* OpenMachineDb(const std::string& root, bool create, std::string* error) {
    const std::string path = root + "/" + kMachineDbName;
    sqlite3* db = nullptr;
    const int flags =
        SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        if (error != nullptr) {
            *error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        }
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    char* message = nullptr;
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, &message) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, &message) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
        if (error != nullptr) {
            *error = "cannot prepare " + path + ": " + (message ? message : "unknown error");
        }
        sqlite3_free(message);
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

MachineDb::MachineDb() : lock_(DbMutex()) {
    Connection& connection = CurrentConnection();
    const std::string& root = MachineRoot();
    if (connection.db != nullptr && connection.pid != getpid()) {
        // A connection inherited through fork() belongs to the parent and
        // must not be used (nor closed) here.
        connection.db = nullptr;
    }
    if (connection.db != nullptr && connection.root != root) {
        sqlite3_close_v2(connection.db);
        connection.db = nullptr;
    }
    if (connection.db == nullptr && !root.empty()) {
        connection.db = OpenMachineDb(root, false, nullptr);
        connection.root = root;
        connection.pid = getpid();
    }
    db_ = connection.db;
}

}  // namespace vx::platform::posix
