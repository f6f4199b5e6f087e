// Failures that end a run. Each carries its class name and a message in
// windows-1251; nothing in the program catches them but the top-level report.
#ifndef STAFFPLAN_PLATFORM_FAILURE_H_
#define STAFFPLAN_PLATFORM_FAILURE_H_

#include <exception>
#include <string>
#include <string_view>

class Failure : public std::exception {
 public:
  // raised_at defaults to the return address of the constructor that calls
  // this one: the code that raised the failure, which the Windows message
  // box names.
  Failure(std::string_view class_name, std::string message,
          const void* raised_at = __builtin_return_address(0))
      : class_name_(class_name), message_(std::move(message)), raised_at_(raised_at) {}

  std::string_view ClassName() const { return class_name_; }
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  const void* RaisedAt() const { return raised_at_; }

 private:
  std::string_view class_name_;
  std::string message_;
  const void* raised_at_;
};

// A text that the text-to-integer conversion rejects.
class ConvertError : public Failure {
 public:
  explicit ConvertError(std::string_view text);
};

// The output file cannot be created; reason is the system's description.
// refused: the system does not let this user write there (no permission, a
// read-only file system), which another folder would mend.
class CreateError : public Failure {
 public:
  CreateError(std::string_view full_path, std::string_view reason, bool refused = false);
  bool Refused() const { return refused_; }

 private:
  bool refused_;
};

// The output file cannot be written in full.
class WriteError : public Failure {
 public:
  WriteError();
};

class OutOfMemory : public Failure {
 public:
  OutOfMemory();
};

// A computed value left the signed 64-bit range.
class OverflowError : public Failure {
 public:
  OverflowError();
};

#endif  // STAFFPLAN_PLATFORM_FAILURE_H_
