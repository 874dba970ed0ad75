// Loading and saving timing files.
#include "decode/timing_file.h"

#include "base/errors.h"
#include "base/message_pattern.h"
#include "base/number_format.h"
#include "base/regular_file.h"

namespace tavik {
namespace {

constexpr const char* kInit = "init";
constexpr const char* kLogic = "logic";

struct Statistic {
  const char* key;
  double TIRTime::*field;
};
constexpr Statistic kStatistics[] = {
    {"Start0", &TIRTime::Start0}, {"Start1", &TIRTime::Start1}, {"Stop0", &TIRTime::Stop0},
    {"Stop1", &TIRTime::Stop1},   {"BitS", &TIRTime::BitS},     {"Bit0", &TIRTime::Bit0},
    {"Bit1", &TIRTime::Bit1},
};

}  // namespace

void ReadTimingData(const IniFile& ini, TStoreData& store, TIRTime& record) {
  store.TimerText = ini.ReadString(kInit, "DataTimer", "");
  store.ResultText = ini.ReadString(kInit, "Result", "");
  store.TimerPeriod = ini.ReadFloat(kInit, "Timer", kDefaultFilePeriod);
  for (const Statistic& statistic : kStatistics) {
    record.*statistic.field = ini.ReadFloat(kLogic, statistic.key, 0);
  }
  record.Logic = ini.ReadString(kLogic, "Data", "");
  record.LogicHex = ini.ReadString(kLogic, "DataHex", "");
  record.Protocol = static_cast<std::uint8_t>(ini.ReadInteger(kLogic, "protocol", 0) & 0xFF);
}

std::string LoadTimingFile(const std::string& file_name, TStoreData& store, TIRTime& record) {
  store.FileName = file_name;
  FileText file = ReadRegularFile(file_name);
  ReadTimingData(IniFile::Parse(std::move(file.text)), store, record);
  return file.error;
}

void WriteTimingData(IniFile& ini, const TStoreData& store, const TIRTime& record) {
  ini.Write(kInit, "DataTimer", store.TimerText);
  ini.Write(kInit, "Result", store.ResultText);
  ini.Write(kInit, "Timer", FormatFixed(store.TimerPeriod, 10));
  for (const Statistic& statistic : kStatistics) {
    ini.Write(kLogic, statistic.key, FormatFixed(record.*statistic.field, 2));
  }
  ini.Write(kLogic, "Data", record.Logic);
  ini.Write(kLogic, "DataHex", record.LogicHex);
  ini.Write(kLogic, "protocol", std::to_string(record.Protocol));
}

void SaveTimingFile(const std::string& file_name, const TStoreData& store, const TIRTime& record) {
  const auto fail = [&](std::string reason) {
    return CommandError(FillPattern(kUnableToWritePattern, {file_name}), std::move(reason));
  };
  std::string why =
      UpdateIniFile(file_name, [&](IniFile& ini) { WriteTimingData(ini, store, record); });
  if (!why.empty()) throw fail(std::move(why));
}

}  // namespace tavik
