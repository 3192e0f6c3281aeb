#pragma once

// Names the file in which a started program copy writes its path and its argument.
inline constexpr const char* kProgramCopyRecordVariable = "QV_TEST_PROGRAM_COPY_RECORD";
