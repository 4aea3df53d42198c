#include "platform/posix/machine_db.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/machine.h"

namespace vx::platform::posix {

namespace {

constexpr int kBusyTimeoutMs = 15000;
// Attempts more when the database answers "busy" at once, without waiting
// out the busy time-out (a database being recovered by another process).
constexpr int kBusyRetries = 3;
constexpr auto kBusyRetryPause = std::chrono::milliseconds(50);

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

// Reads a row of every table: a file that is damaged past its first page
// fails here rather than answering every lookup with "absent".
constexpr const char* kTablesReadable =
    "SELECT 1 FROM reg_keys ORDER BY id DESC LIMIT 1; "
    "SELECT 1 FROM reg_values ORDER BY id DESC LIMIT 1; "
    "SELECT 1 FROM msi_products ORDER BY id DESC LIMIT 1; "
    "SELECT 1 FROM msi_properties LIMIT 1; "
    "SELECT 1 FROM msi_applied ORDER BY id DESC LIMIT 1";

struct Connection {
    std::string root;
    unsigned forks = 0;  // ForkCount() when it was opened
    sqlite3* db = nullptr;
    std::uint64_t generation = 0;
    std::string error;
    bool readOnly = false;
    ~Connection() {
        if (db != nullptr) {
            sqlite3_close_v2(db);
        }
    }
};

// Counts the fork() calls that made this process (in the child), so that a
// connection inherited from the parent is recognised without a system call
// per lookup.
std::atomic<unsigned> gForks{0};

void CountFork() {
    gForks.fetch_add(1, std::memory_order_relaxed);
}

unsigned ForkCount() {
    static const bool registered = pthread_atfork(nullptr, nullptr, CountFork) == 0;
    (void)registered;
    return gForks.load(std::memory_order_relaxed);
}

std::recursive_mutex& DbMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

Connection& CurrentConnection() {
    static Connection connection;
    return connection;
}

bool IsBusy(int rc) {
    return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
}

// sqlite3_exec of a statement without rows, tried again while the database
// answers busy at once (a busy answer after the whole busy time-out is
// final: the statement never waits much longer than that).
int ExecRetrying(sqlite3* db, const char* sql) {
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt <= kBusyRetries; ++attempt) {
        const auto start = std::chrono::steady_clock::now();
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (!IsBusy(rc) || std::chrono::steady_clock::now() - start > kBusyRetryPause * 4) {
            break;
        }
        std::this_thread::sleep_for(kBusyRetryPause);
    }
    return rc;
}

// A file name as an SQLite URI path: the characters that end a path there
// are escaped.
std::string UriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        switch (c) {
            case '%':
                out += "%25";
                break;
            case '?':
                out += "%3f";
                break;
            case '#':
                out += "%23";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string ErrorOf(sqlite3* db, int rc) {
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Opens the database for reading only and checks that its tables can be
// read. First with the other processes' changes visible; when even that
// needs a file that cannot be created beside it (the shared-memory index
// of a read-only folder), as an unchanging file.
sqlite3* OpenReadOnly(const std::string& path, std::string* error) {
    for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
        const std::string uri = "file:" + UriPath(path) + options;
        sqlite3* db = nullptr;
        const int rc =
            sqlite3_open_v2(uri.c_str(), &db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            const int check = sqlite3_exec(db, kTablesReadable, nullptr, nullptr, nullptr);
            if (check == SQLITE_OK) {
                return db;
            }
            *error = ErrorOf(db, check);
        } else {
            *error = ErrorOf(db, rc);
        }
        sqlite3_close_v2(db);
    }
    return nullptr;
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

std::string_view Statement::TextView(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string_view(reinterpret_cast<const char*>(text),
                                   static_cast<std::size_t>(size))
                : std::string_view();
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
    begun_ = db_ != nullptr && ExecRetrying(db_, "BEGIN IMMEDIATE") == SQLITE_OK;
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
    done_ = ExecRetrying(db_, "COMMIT") == SQLITE_OK;
    return done_;
}

sqlite3* OpenMachineDb(const std::string& root, bool create, std::string* error, bool* readOnly) {
    std::string ignored;
    if (error == nullptr) {
        error = &ignored;
    }
    if (readOnly != nullptr) {
        *readOnly = false;
    }
    const std::string path = root + "/" + kMachineDbName;
    if (!create && access(path.c_str(), F_OK) != 0) {
        *error = path + " does not exist";
        return nullptr;
    }
    sqlite3* db = nullptr;
    const int flags =
        SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        rc = sqlite3_db_readonly(db, "main") == 1 ? SQLITE_READONLY : SQLITE_OK;
    }
    // The file is mapped rather than copied page by page into the cache.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                            "PRAGMA mmap_size=268435456", kSchema, kTablesReadable}) {
        if (rc == SQLITE_OK) {
            rc = ExecRetrying(db, sql);
        }
    }
    if (rc == SQLITE_OK) {
        return db;
    }
    *error = "cannot open " + path + ": " + ErrorOf(db, rc);
    sqlite3_close_v2(db);
    if (create) {
        return nullptr;
    }
    std::string readError;
    db = OpenReadOnly(path, &readError);
    if (db == nullptr) {
        *error = "cannot read " + path + ": " + readError;
        return nullptr;
    }
    if (readOnly != nullptr) {
        *readOnly = true;
    }
    return db;
}

MachineDb::MachineDb() : lock_(DbMutex()) {
    Connection& connection = CurrentConnection();
    const std::string& root = MachineRoot();
    const unsigned forks = ForkCount();
    if (connection.db != nullptr && connection.forks != forks) {
        // A connection inherited through fork() belongs to the parent and
        // must not be used (nor closed) here.
        connection.db = nullptr;
    }
    if (connection.db != nullptr && connection.root != root) {
        sqlite3_close_v2(connection.db);
        connection.db = nullptr;
    }
    if (connection.db == nullptr && !root.empty()) {
        connection.db = OpenMachineDb(root, false, &connection.error, &connection.readOnly);
        connection.root = root;
        connection.forks = forks;
        static std::uint64_t opened = 0;
        connection.generation = ++opened;
        if (connection.db != nullptr) {
            connection.error.clear();
        }
    }
    db_ = connection.db;
    generation_ = connection.generation;
    readOnly_ = connection.db != nullptr && connection.readOnly;
    error_ = root.empty() ? std::string("no machine root is set") : connection.error;
}

}  // namespace vx::platform::posix
