// Small stage files written inline in tests.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

/// Builds a stage file's text from records.
class StageJson {
 public:
  StageJson& Balls(int n);
  StageJson& Points(int n);
  StageJson& Block(int type, int life, int x, int y, int bindCode = 0);
  StageJson& Item(int type, int x, int y, int bindCode = 0);
  StageJson& Raw(const std::string& record);
  std::string Text() const;

 private:
  std::vector<std::string> records_;
};

}  // namespace testing_support
