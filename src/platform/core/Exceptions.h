/*
 * Defines error types told apart by class, so a catch clause selects on the type and what()
 * supplies the text. They share one base under std::runtime_error, so a handler for that base
 * catches them all. Cancellation has its own branch and must be caught ahead of the base wherever
 * it is to be treated differently from a failure.
 */
#pragma once

#include <stdexcept>
#include <string>

// The error hierarchy: every failure is one of these, carrying the message its caller reports.
namespace platform {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The frame waits throw this when their token is cancelled. A handler for it also catches
// TaskCanceledException, which derives from it.
class OperationCanceledException : public Exception {
public:
    OperationCanceledException() : Exception("The operation was canceled.") {}
    using Exception::Exception;
};

// A task that gave up because its work was cancelled (rather than its token).
class TaskCanceledException : public OperationCanceledException {
public:
    using OperationCanceledException::OperationCanceledException;
};

// FrameScheduler::Current() throws this when no scheduler exists.
class InvalidOperationException : public Exception {
public:
    using Exception::Exception;
};

class NullReferenceException : public Exception {
public:
    NullReferenceException() : Exception("Object reference not set to an instance of an object") {}
    using Exception::Exception;
};

class NotImplementedException : public Exception {
public:
    NotImplementedException() : Exception("The method or operation is not implemented.") {}
    using Exception::Exception;
};

class FormatException : public Exception {
public:
    using Exception::Exception;
};

class KeyNotFoundException : public Exception {
public:
    using Exception::Exception;
};

class ArgumentException : public Exception {
public:
    using Exception::Exception;
};

class SQLiteException : public Exception {
public:
    // The code travels beside the message: what() shows it only if the caller wrote it into the
    // text.
    SQLiteException(int code, const std::string& message) : Exception(message), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

class HttpException : public Exception {
public:
    HttpException(long statusCode, const std::string& message) : Exception(message), statusCode_(statusCode) {}
    long StatusCode() const { return statusCode_; }

private:
    long statusCode_;
};

class IOException : public Exception {
public:
    using Exception::Exception;
};

}  // namespace platform
