#pragma once
// The machine's database (ROOT/registry.db): registry keys and values, the
// installer's products and what each package applied. SQLite in WAL mode
// with a busy timeout, so the wizard and the programs it starts (stand-in
// installers calling vxmachine, msiexec) can write at the same time; every
// change runs in one immediate transaction.
#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace vx::platform::posix {

// File name of the database inside the machine root.
inline constexpr const char* kMachineDbName = "registry.db";

// One prepared statement (RAII).
class Statement {
  public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Statement& Bind(int index, const std::string& text);
    Statement& BindBlob(int index, const std::string& bytes);
    Statement& Bind(int index, std::int64_t value);
    // sqlite3_step: true while a row is available.
    bool Step();
    // Runs to the end; true when it finished without error.
    bool Run();
    std::string Text(int column) const;
    // The same without a copy: valid until the next Step.
    std::string_view TextView(int column) const;
    std::string Blob(int column) const;
    std::int64_t Int(int column) const;

  private:
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
};

// BEGIN IMMEDIATE ... COMMIT; rolled back unless Commit() was called.
// Taking the write lock waits out a busy database (the busy time-out, then
// a few more attempts), so a read-modify-write inside one transaction is
// never interleaved with another process's change.
class Transaction {
  public:
    explicit Transaction(sqlite3* db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool ok() const { return begun_; }
    bool Commit();

  private:
    sqlite3* db_;
    bool begun_ = false;
    bool done_ = false;
};

// The open database of the machine in use, held with the process-wide lock
// (the connection itself is opened without SQLite's own locking: every use
// goes through this lock).
// db() is null when the database cannot be opened. A machine whose
// database cannot be written (a read-only root) is opened for reading:
// lookups answer, changes fail.
class MachineDb {
  public:
    MachineDb();
    MachineDb(const MachineDb&) = delete;
    MachineDb& operator=(const MachineDb&) = delete;
    sqlite3* db() const { return db_; }
    // Changes each time a connection is opened, so that what a caller kept
    // about one connection is not taken for another's.
    std::uint64_t generation() const { return generation_; }
    // Why the database could not be opened (empty when it is open).
    const std::string& error() const { return error_; }
    // Open for reading only: the machine cannot be written.
    bool readOnly() const { return readOnly_; }

  private:
    std::unique_lock<std::recursive_mutex> lock_;
    sqlite3* db_ = nullptr;
    std::uint64_t generation_ = 0;
    std::string error_;
    bool readOnly_ = false;
};

// Opens (creating when asked) the database file of a machine root and
// makes sure its tables exist. Used by MachineDb and by InitMachine. When
// the file cannot be opened for writing but can be read, it is opened
// read-only (*readOnly true) unless create is asked for.
sqlite3* OpenMachineDb(const std::string& root, bool create, std::string* error,
                       bool* readOnly = nullptr);

}  // namespace vx::platform::posix
