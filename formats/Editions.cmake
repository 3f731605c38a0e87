# The game's editions, one row each, below. Every fact of an edition is its row: the names that
# tell it, the setting of its package id, its words in the log and in the edition question,
# kuzo-cli's --edition value and the sizes of its WAD. CMake makes each package id a setting that
# a packager may change and writes the rows into the C++ table that the code reads
# (formats/EditionTable.h.in, read through formats/Edition.h), so that a new edition is a new row.
#
# kuzo_edition(ENUMERATOR                 the edition's name in the code: Edition::ENUMERATOR
#     WAD_NAME NAME                       the WAD name that tells the edition, in capitals; a WAD
#                                         of this name in any letter case is of this edition
#     PACKAGE_ID SETTING DEFAULT DOC      the cache setting of the Android package id of the
#                                         edition's game, which names its obb
#     LOG_WORD WORD                       the edition in the log: "WORD version WAD file name"
#     [QUESTION ANSWER LINE VALUE]        what the edition question offers for it: its button (Yes
#                                         or No), the question's line for that button and the
#                                         value of kuzo-cli's --edition that answers so; without
#                                         it, only the WAD's name tells the edition
#     WAD_SIZES SMALLEST BIGGEST)         the sizes of its WAD in bytes, both included, outside
#                                         which a build warns
function(kuzo_edition enumerator)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "WAD_NAME;LOG_WORD" "PACKAGE_ID;QUESTION;WAD_SIZES")
    set(row "kuzo_edition(${enumerator})")
    list(LENGTH ARG_PACKAGE_ID package_fields)
    list(LENGTH ARG_QUESTION question_fields)
    list(LENGTH ARG_WAD_SIZES size_fields)
    if(NOT enumerator MATCHES "^[A-Z][A-Za-z0-9]*$" OR ARG_UNPARSED_ARGUMENTS OR NOT ARG_WAD_NAME
       OR NOT ARG_LOG_WORD OR NOT package_fields EQUAL 3 OR NOT size_fields EQUAL 2
       OR NOT question_fields MATCHES "^[03]$")
        message(FATAL_ERROR "${row}: expected an enumerator, WAD_NAME, PACKAGE_ID with a setting, "
                            "its default and its doc, LOG_WORD, WAD_SIZES with two sizes and, if "
                            "the question offers it, QUESTION with a button, a line and a value")
    endif()
    string(TOUPPER "${ARG_WAD_NAME}" capitals)
    if(NOT capitals STREQUAL ARG_WAD_NAME)
        message(FATAL_ERROR "${row}: WAD_NAME ${ARG_WAD_NAME} must be in capitals, as the names "
                            "are compared after upper-casing")
    endif()
    list(GET ARG_PACKAGE_ID 0 setting)
    list(GET ARG_PACKAGE_ID 1 default)
    list(GET ARG_PACKAGE_ID 2 doc)
    set(${setting} "${default}" CACHE STRING "${doc}")
    list(GET ARG_WAD_SIZES 0 smallest)
    list(GET ARG_WAD_SIZES 1 biggest)
    if(NOT smallest MATCHES "^[0-9]+$" OR NOT biggest MATCHES "^[0-9]+$")
        message(FATAL_ERROR "${row}: WAD_SIZES must be two numbers of bytes")
    endif()

    # Each text as a C++ string literal.
    set(texts "${ARG_WAD_NAME}" "${setting}" "${${setting}}" "${ARG_LOG_WORD}")
    set(offer std::nullopt)
    if(question_fields EQUAL 3)
        list(GET ARG_QUESTION 0 answer)
        if(NOT answer MATCHES "^(Yes|No)$")
            message(FATAL_ERROR "${row}: the question's button is Yes or No, not ${answer}; "
                                "Cancel keeps the name non-standard")
        endif()
        list(SUBLIST ARG_QUESTION 1 2 question_texts)
        list(APPEND texts ${question_texts})
    endif()
    set(literals "")
    foreach(text IN LISTS texts)
        string(REPLACE "\\" "\\\\" text "${text}")
        string(REPLACE "\"" "\\\"" text "${text}")
        list(APPEND literals "\"${text}\"")
    endforeach()
    list(POP_FRONT literals wad_name setting_name package_id log_word)
    if(question_fields EQUAL 3)
        list(JOIN literals ", " question_texts)
        set(offer "EditionOffer{Answer::${answer}, ${question_texts}}")
    endif()

    string(APPEND KUZO_EDITION_ENUMERATORS "    ${enumerator},\n")
    string(APPEND KUZO_EDITION_ROWS
           "    {Edition::${enumerator}, ${wad_name}, ${setting_name}, ${package_id}, ${log_word},\n"
           "     ${offer}, ${smallest}, ${biggest}},\n")
    set(KUZO_EDITION_ENUMERATORS "${KUZO_EDITION_ENUMERATORS}" PARENT_SCOPE)
    set(KUZO_EDITION_ROWS "${KUZO_EDITION_ROWS}" PARENT_SCOPE)
endfunction()

set(KUZO_EDITION_ENUMERATORS "")
set(KUZO_EDITION_ROWS "")

kuzo_edition(FullPromo
    WAD_NAME DATA_ANDROID.WAD
    PACKAGE_ID KUZO_FULL_PACKAGE_ID com.tarnwhistle.android
               "Android package id of the full / promo edition"
    LOG_WORD "FULL / PROMO"
    QUESTION Yes "Set for FULL / PROMO version? [yes]" full
    WAD_SIZES 65000000 1000000000)

kuzo_edition(Free
    WAD_NAME DATA_ANDROID_FREE.WAD
    PACKAGE_ID KUZO_FREE_PACKAGE_ID "${KUZO_FULL_PACKAGE_ID}free"
               "Android package id of the free edition: the full id with 'free' appended to its last component"
    LOG_WORD FREE
    QUESTION No "Set for FREE version [no]" free
    WAD_SIZES 65000000 1000000000)
