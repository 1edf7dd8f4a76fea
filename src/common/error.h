#pragma once
// The one error type of the component: a number, a source and a description,
// as the error routine records them. Database errors carry the driver's code.
#include <stdexcept>
#include <string>

namespace quarnel {

// Numbers the platform gave its common run-time errors; we keep them so the
// error log reads the same.
namespace errnum {
inline constexpr long InvalidProcedureCall = 5;
inline constexpr long Overflow = 6;
inline constexpr long OutOfMemory = 7;
inline constexpr long SubscriptOutOfRange = 9;
inline constexpr long DivisionByZero = 11;
inline constexpr long TypeMismatch = 13;
inline constexpr long FileNotFound = 53;
inline constexpr long PathNotFound = 76;
inline constexpr long ObjectRequired = 424;
inline constexpr long ObjectVariableNotSet = 91;
inline constexpr long InvalidUseOfNull = 94;
inline constexpr long KeyNotUnique = 35602;      // tree view: key already in the collection
inline constexpr long ElementNotFound = 35601;   // tree view / collection: no such key
inline constexpr long ItemNotFound = 3265;       // recordset: no field of that name
inline constexpr long NoCurrentRecord = 3021;    // recordset: BOF or EOF
inline constexpr long ConnectionClosed = 3704;   // operation not allowed when the object is closed
inline constexpr long DatabaseError = -2147217900;  // provider's generic statement error
inline constexpr long ConnectionFailed = -2147467259;
inline constexpr long SettingsError = 1001;
inline constexpr long EngineError = 20500;
}  // namespace errnum

class QuarnelError : public std::runtime_error {
public:
    QuarnelError(long number, std::string source, std::string description)
        : std::runtime_error(description), number_(number), source_(std::move(source)),
          description_(std::move(description)) {}

    long number() const noexcept { return number_; }
    const std::string& source() const noexcept { return source_; }
    const std::string& description() const noexcept { return description_; }

private:
    long number_;
    std::string source_;
    std::string description_;
};

// Maps any exception to the three fields the error routine records.
struct ErrorInfo {
    long number = 0;
    std::string source;
    std::string description;
};
// Error 91: using an object that is not there (no connection, selected row,
// node, gateway or engine), named after the missing object or its owner.
QuarnelError objectNotSet(const std::string& source);

ErrorInfo errorInfoFrom(const std::exception& e);
ErrorInfo currentErrorInfo();  // call inside a catch block

}  // namespace quarnel
