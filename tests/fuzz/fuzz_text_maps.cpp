// The text maps and the path forms: KOI8-R and Windows-1251 map each other back, every byte
// string survives UTF-8 and back, valid UTF-8 that the code page can hold survives the code page,
// program paths and host paths turn into each other without a loss, and the letter-case maps keep
// lengths and agree with each other.
#include <cstdint>
#include <string>

#include "platform/code_page.h"
#include "platform/host_path.h"
#include "tests/fuzz/fuzz_support.h"
#include "util/text.h"

namespace tarvolin::fuzz {
namespace {

void CheckKoiMaps(const std::string& bytes) {
  std::string text = bytes;
  KoiToWinText(text);
  WinToKoiText(text);
  FUZZ_CHECK(text == bytes);
  WinToKoiText(text);
  KoiToWinText(text);
  FUZZ_CHECK(text == bytes);
}

void CheckUtf8(const std::string& bytes) {
  FUZZ_CHECK(Utf8ToCp1251(Cp1251ToUtf8(bytes)) == bytes);
  if (const auto program = Utf8ToCp1251(bytes)) {
    FUZZ_CHECK(Cp1251ToUtf8(*program) == bytes);
  }
}

// A program path is any text without a colon, NUL or slash (a slash would come back as a
// backslash); a host path comes back as it was whenever it can be a program path at all.
void CheckPaths(const std::string& bytes) {
  std::string program;
  for (const char c : bytes) {
    if (c != ':' && c != '\0' && c != '/') {
      program += c;
    }
  }
  if (!program.empty()) {
    const auto host = HostPathFromProgram(program);
    FUZZ_CHECK(host && host->find('\\') == std::string::npos);
    FUZZ_CHECK(ProgramPathFromHost(*host) == program);
    FUZZ_CHECK(ShownPath(program).find('\\') == std::string::npos);
  }
  if (const auto fromHost = ProgramPathFromHost(bytes);
      fromHost && !bytes.empty() && bytes.find(':') == std::string::npos) {
    FUZZ_CHECK(HostPathFromProgram(*fromHost) == bytes);
  }
}

void CheckLetterCase(const std::string& bytes) {
  const std::string upper = UpCased(bytes);
  const std::string lower = LoCased(bytes);
  FUZZ_CHECK(upper.size() == bytes.size() && lower.size() == bytes.size());
  FUZZ_CHECK(UpCased(lower) == upper && UpCased(upper) == upper && LoCased(lower) == lower);
  FUZZ_CHECK(ComparisonKey(bytes) == UpCased(CutSpaces(std::string_view(bytes))));
}

}  // namespace
}  // namespace tarvolin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvolin::fuzz;
  const std::string bytes(AsText(data, size));
  CheckKoiMaps(bytes);
  CheckUtf8(bytes);
  CheckPaths(bytes);
  CheckLetterCase(bytes);
  return 0;
}
