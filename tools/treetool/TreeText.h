#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Turns the text form of a tree description into the bytes of a description file. Lines (words
/// split at blanks, "//" starts a comment):
///     version N                 the stored version (default 102); 101 or lower: no header, nine
///                               records of 552 bytes from byte 4
///     variation V0 ... V5       the six colour variation factors
///     sink F                    the share of the trunk's length below the position
///     records N, recordsize S   the header's record count and size (default 9 and 552): the file
///                               holds N records of S bytes (cut or padded with zeros)
///     kind I                    the next lines fill branch kind I (0 to 8; its child and sibling
///                               start at -1)
///     FIELD VALUES...           one field of the current kind (TreeTextFields in TreeText.cpp
///                               names them: flags and counts are whole numbers, texture names one
///                               word of at most 31 characters; "profile" takes up to 12 pairs of
///                               fraction and radius, "droppable" up to 12 point indices)
/// False with error set to the line number and what is wrong; out is then left as it was.
bool WriteTreeText(std::string_view text, std::vector<uint8_t>& out, std::string& error);
