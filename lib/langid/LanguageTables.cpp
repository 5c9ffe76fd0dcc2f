// The built-in tables of language and country codes with their English names.
// Row order matters: lookups return the first matching row, and callers keep
// row indexes. Withdrawn codes and duplicates are kept on purpose.
#include "langid/LanguageID.h"

namespace langid {

// Three-letter codes, two-letter codes, English name.
CLanguageID::SLangDesc const CLanguageID::g_aLangDescs[] = {
    {"abk", "ab", "Abkhazian"}, // 0
    {"ace", "", "Achinese"}, // 1
    {"ach", "", "Acoli"}, // 2
    {"ada", "", "Adangme"}, // 3
    {"aar", "aa", "Afar"}, // 4
    {"afh", "", "Afrihili"}, // 5
    {"afr", "af", "Afrikaans"}, // 6
    {"afa", "", "Afro-Asiatic (Other)"}, // 7
    {"aka", "", "Akan"}, // 8
    {"akk", "", "Akkadian"}, // 9
    {"alb/sqi", "sq", "Albanian"}, // 10
    {"ale", "", "Aleut"}, // 11
    {"alg", "", "Algonquian languages"}, // 12
    {"tut", "", "Altaic (Other)"}, // 13
    {"amh", "am", "Amharic"}, // 14
    {"apa", "", "Apache languages"}, // 15
    {"ara", "ar", "Arabic"}, // 16
    {"arc", "", "Aramaic"}, // 17
    {"arp", "", "Arapaho"}, // 18
    {"arn", "", "Araucanian"}, // 19
    {"arw", "", "Arawak"}, // 20
    {"arm/hye", "hy", "Armenian"}, // 21
    {"art", "", "Artificial (Other)"}, // 22
    {"asm", "as", "Assamese"}, // 23
    {"ath", "", "Athapascan languages"}, // 24
    {"map", "", "Austronesian (Other)"}, // 25
    {"ava", "", "Avaric"}, // 26
    {"ave", "", "Avestan"}, // 27
    {"awa", "", "Awadhi"}, // 28
    {"aym", "ay", "Aymara"}, // 29
    {"aze", "az", "Azerbaijani"}, // 30
    {"nah", "", "Aztec"}, // 31
    {"ban", "", "Balinese"}, // 32
    {"bat", "", "Baltic (Other)"}, // 33
    {"bal", "", "Baluchi"}, // 34
    {"bam", "", "Bambara"}, // 35
    {"bai", "", "Bamileke languages"}, // 36
    {"bad", "", "Banda"}, // 37
    {"bnt", "", "Bantu (Other)"}, // 38
    {"bas", "", "Basa"}, // 39
    {"bak", "ba", "Bashkir"}, // 40
    {"baq/eus", "eu", "Basque"}, // 41
    {"bej", "", "Beja"}, // 42
    {"bem", "", "Bemba"}, // 43
    {"ben", "bn", "Bengali"}, // 44
    {"ber", "", "Berber (Other)"}, // 45
    {"bho", "", "Bhojpuri"}, // 46
    {"bih", "bh", "Bihari"}, // 47
    {"bik", "", "Bikol"}, // 48
    {"bin", "", "Bini"}, // 49
    {"bis", "bi", "Bislama"}, // 50
    {"bra", "", "Braj"}, // 51
    {"bre", "br", "Breton"}, // 52
    {"bug", "", "Buginese"}, // 53
    {"bul", "bg", "Bulgarian"}, // 54
    {"bua", "", "Buriat"}, // 55
    {"bur/mya", "my", "Burmese"}, // 56
    {"bel", "be", "Byelorussian"}, // 57
    {"cad", "", "Caddo"}, // 58
    {"car", "", "Carib"}, // 59
    {"cat", "ca", "Catalan"}, // 60
    {"cau", "", "Caucasian (Other)"}, // 61
    {"ceb", "", "Cebuano"}, // 62
    {"cel", "", "Celtic (Other)"}, // 63
    {"cai", "", "Central American Indian (Other)"}, // 64
    {"chg", "", "Chagatai"}, // 65
    {"cha", "", "Chamorro"}, // 66
    {"che", "", "Chechen"}, // 67
    {"chr", "", "Cherokee"}, // 68
    {"chy", "", "Cheyenne"}, // 69
    {"chb", "", "Chibcha"}, // 70
    {"chi/zho", "zh", "Chinese"}, // 71
    {"chn", "", "Chinook jargon"}, // 72
    {"cho", "", "Choctaw"}, // 73
    {"chu", "", "Church Slavic"}, // 74
    {"chv", "", "Chuvash"}, // 75
    {"cop", "", "Coptic"}, // 76
    {"cor", "", "Cornish"}, // 77
    {"cos", "co", "Corsican"}, // 78
    {"cre", "", "Cree"}, // 79
    {"mus", "", "Creek"}, // 80
    {"crp", "", "Creoles and Pidgins (Other)"}, // 81
    {"cpe", "", "Creoles and Pidgins, English-based (Other)"}, // 82
    {"cpf", "", "Creoles and Pidgins, French-based (Other)"}, // 83
    {"cpp", "", "Creoles and Pidgins, Portuguese-based (Other)"}, // 84
    {"cus", "", "Cushitic (Other)"}, // 85
    {"", "hr", "Croatian"}, // 86
    {"ces/cze", "cs", "Czech"}, // 87
    {"dak", "", "Dakota"}, // 88
    {"dan", "da", "Danish"}, // 89
    {"del", "", "Delaware"}, // 90
    {"din", "", "Dinka"}, // 91
    {"div", "", "Divehi"}, // 92
    {"doi", "", "Dogri"}, // 93
    {"dra", "", "Dravidian (Other)"}, // 94
    {"dua", "", "Duala"}, // 95
    {"dut/nla", "nl", "Dutch"}, // 96
    {"dum", "", "Dutch, Middle (ca. 1050-1350)"}, // 97
    {"dyu", "", "Dyula"}, // 98
    {"dzo", "dz", "Dzongkha"}, // 99
    {"efi", "", "Efik"}, // 100
    {"egy", "", "Egyptian (Ancient)"}, // 101
    {"eka", "", "Ekajuk"}, // 102
    {"elx", "", "Elamite"}, // 103
    {"eng", "en", "English"}, // 104
    {"enm", "", "English, Middle (ca. 1100-1500)"}, // 105
    {"ang", "", "English, Old (ca. 450-1100)"}, // 106
    {"esk", "", "Eskimo (Other)"}, // 107
    {"epo", "eo", "Esperanto"}, // 108
    {"est", "et", "Estonian"}, // 109
    {"ewe", "", "Ewe"}, // 110
    {"ewo", "", "Ewondo"}, // 111
    {"fan", "", "Fang"}, // 112
    {"fat", "", "Fanti"}, // 113
    {"fao", "fo", "Faroese"}, // 114
    {"fij", "fj", "Fijian"}, // 115
    {"fin", "fi", "Finnish"}, // 116
    {"fiu", "", "Finno-Ugrian (Other)"}, // 117
    {"fon", "", "Fon"}, // 118
    {"fra/fre", "fr", "French"}, // 119
    {"frm", "", "French, Middle (ca. 1400-1600)"}, // 120
    {"fro", "", "French, Old (ca. 842-1400)"}, // 121
    {"fry", "fy", "Frisian"}, // 122
    {"ful", "", "Fulah"}, // 123
    {"gaa", "", "Ga"}, // 124
    {"gae/gdh", "", "Gaelic (Scots)"}, // 125
    {"glg", "gl", "Gallegan"}, // 126
    {"lug", "", "Ganda"}, // 127
    {"gay", "", "Gayo"}, // 128
    {"gez", "", "Geez"}, // 129
    {"geo/kat", "ka", "Georgian"}, // 130
    {"deu/ger", "de", "German"}, // 131
    {"gmh", "", "German, Middle High (ca. 1050-1500)"}, // 132
    {"goh", "", "German, Old High (ca. 750-1050)"}, // 133
    {"gem", "", "Germanic (Other)"}, // 134
    {"gil", "", "Gilbertese"}, // 135
    {"gon", "", "Gondi"}, // 136
    {"got", "", "Gothic"}, // 137
    {"grb", "", "Grebo"}, // 138
    {"grc", "", "Greek, Ancient (to 1453)"}, // 139
    {"ell/gre", "el", "Greek, Modern (1453-)"}, // 140
    {"kal", "kl", "Greenlandic"}, // 141
    {"grn", "gn", "Guarani"}, // 142
    {"guj", "gu", "Gujarati"}, // 143
    {"hai", "", "Haida"}, // 144
    {"hau", "ha", "Hausa"}, // 145
    {"haw", "", "Hawaiian"}, // 146
    {"heb", "he", "Hebrew"}, // 147
    {"her", "", "Herero"}, // 148
    {"hil", "", "Hiligaynon"}, // 149
    {"him", "", "Himachali"}, // 150
    {"hin", "hi", "Hindi"}, // 151
    {"hmo", "", "Hiri Motu"}, // 152
    {"hun", "hu", "Hungarian"}, // 153
    {"hup", "", "Hupa"}, // 154
    {"iba", "", "Iban"}, // 155
    {"ice/isl", "is", "Icelandic"}, // 156
    {"ibo", "", "Igbo"}, // 157
    {"ijo", "", "Ijo"}, // 158
    {"ilo", "", "Iloko"}, // 159
    {"inc", "", "Indic (Other)"}, // 160
    {"ine", "", "Indo-European (Other)"}, // 161
    {"ind", "id", "Indonesian"}, // 162
    {"ina", "ia", "Interlingua (International Auxiliary Language Association)"}, // 163
    {"ine", "", " Interlingue"}, // 164
    {"iku", "iu", "Inuktitut"}, // 165
    {"ipk", "ik", "Inupiak"}, // 166
    {"ira", "", "Iranian (Other)"}, // 167
    {"gai/iri", "ga", "Irish"}, // 168
    {"sga", "", "Irish, Old (to 900)"}, // 169
    {"mga", "", "Irish, Middle (900-1200)"}, // 170
    {"iro", "", "Iroquoian languages"}, // 171
    {"ita", "it", "Italian"}, // 172
    {"jpn", "ja", "Japanese"}, // 173
    {"jav/jaw", "jv/jw", "Javanese"}, // 174
    {"jrb", "", "Judeo-Arabic"}, // 175
    {"jpr", "", "Judeo-Persian"}, // 176
    {"kab", "", "Kabyle"}, // 177
    {"kac", "", "Kachin"}, // 178
    {"kam", "", "Kamba"}, // 179
    {"kan", "kn", "Kannada"}, // 180
    {"kau", "", "Kanuri"}, // 181
    {"kaa", "", "Kara-Kalpak"}, // 182
    {"kar", "", "Karen"}, // 183
    {"kas", "ks", "Kashmiri"}, // 184
    {"kaw", "", "Kawi"}, // 185
    {"kaz", "kk", "Kazakh"}, // 186
    {"kha", "", "Khasi"}, // 187
    {"khm", "km", "Khmer"}, // 188
    {"khi", "", "Khoisan (Other)"}, // 189
    {"kho", "", "Khotanese"}, // 190
    {"kik", "", "Kikuyu"}, // 191
    {"kin", "rw", "Kinyarwanda"}, // 192
    {"kir", "ky", "Kirghiz"}, // 193
    {"kom", "", "Komi"}, // 194
    {"kon", "", "Kongo"}, // 195
    {"kok", "", "Konkani"}, // 196
    {"kor", "ko", "Korean"}, // 197
    {"kpe", "", "Kpelle"}, // 198
    {"kro", "", "Kru"}, // 199
    {"kua", "", "Kuanyama"}, // 200
    {"kum", "", "Kumyk"}, // 201
    {"kur", "ku", "Kurdish"}, // 202
    {"kru", "", "Kurukh"}, // 203
    {"kus", "", "Kusaie"}, // 204
    {"kut", "", "Kutenai"}, // 205
    {"lad", "", "Ladino"}, // 206
    {"lah", "", "Lahnda"}, // 207
    {"lam", "", "Lamba"}, // 208
    {"oci", "oc", "Langue d'Oc (post 1500)"}, // 209
    {"lao", "lo", "Lao"}, // 210
    {"lat", "la", "Latin"}, // 211
    {"lav", "lv", "Latvian"}, // 212
    {"ltz", "", "Letzeburgesch"}, // 213
    {"lez", "", "Lezghian"}, // 214
    {"lin", "ln", "Lingala"}, // 215
    {"lit", "lt", "Lithuanian"}, // 216
    {"loz", "", "Lozi"}, // 217
    {"lub", "", "Luba-Katanga"}, // 218
    {"lui", "", "Luiseno"}, // 219
    {"lun", "", "Lunda"}, // 220
    {"luo", "", "Luo (Kenya and Tanzania)"}, // 221
    {"mac/mak", "mk", "Macedonian"}, // 222
    {"mad", "", "Madurese"}, // 223
    {"mag", "", "Magahi"}, // 224
    {"mai", "", "Maithili"}, // 225
    {"mak", "", "Makasar"}, // 226
    {"mlg", "mg", "Malagasy"}, // 227
    {"may/msa", "ms", "Malay"}, // 228
    {"mal", "", "Malayalam"}, // 229
    {"mlt", "ml", "Maltese"}, // 230
    {"man", "", "Mandingo"}, // 231
    {"mni", "", "Manipuri"}, // 232
    {"mno", "", "Manobo languages"}, // 233
    {"max", "", "Manx"}, // 234
    {"mao/mri", "mi", "Maori"}, // 235
    {"mar", "mr", "Marathi"}, // 236
    {"chm", "", "Mari"}, // 237
    {"mah", "", "Marshall"}, // 238
    {"mwr", "", "Marwari"}, // 239
    {"mas", "", "Masai"}, // 240
    {"myn", "", "Mayan languages"}, // 241
    {"men", "", "Mende"}, // 242
    {"mic", "", "Micmac"}, // 243
    {"min", "", "Minangkabau"}, // 244
    {"mis", "", "Miscellaneous (Other)"}, // 245
    {"moh", "", "Mohawk"}, // 246
    {"mol", "mo", "Moldavian"}, // 247
    {"mkh", "", "Mon-Khmer (Other)"}, // 248
    {"lol", "", "Mongo"}, // 249
    {"mon", "mn", "Mongolian"}, // 250
    {"mos", "", "Mossi"}, // 251
    {"mul", "", "Multiple languages"}, // 252
    {"mun", "", "Munda languages"}, // 253
    {"nau", "na", "Nauru"}, // 254
    {"nav", "", "Navajo"}, // 255
    {"nde", "", "Ndebele, North"}, // 256
    {"nbl", "", "Ndebele, South"}, // 257
    {"ndo", "", "Ndonga"}, // 258
    {"nep", "ne", "Nepali"}, // 259
    {"new", "", "Newari"}, // 260
    {"nic", "", "Niger-Kordofanian (Other)"}, // 261
    {"ssa", "", "Nilo-Saharan (Other)"}, // 262
    {"niu", "", "Niuean"}, // 263
    {"non", "", "Norse, Old"}, // 264
    {"nai", "", "North American Indian (Other)"}, // 265
    {"nor", "no", "Norwegian"}, // 266
    {"nno", "", "Norwegian (Nynorsk)"}, // 267
    {"nub", "", "Nubian languages"}, // 268
    {"nym", "", "Nyamwezi"}, // 269
    {"nya", "", "Nyanja"}, // 270
    {"nyn", "", "Nyankole"}, // 271
    {"nyo", "", "Nyoro"}, // 272
    {"nzi", "", "Nzima"}, // 273
    {"oji", "", "Ojibwa"}, // 274
    {"ori", "or", "Oriya"}, // 275
    {"orm", "om", "Oromo"}, // 276
    {"osa", "", "Osage"}, // 277
    {"oss", "", "Ossetic"}, // 278
    {"oto", "", "Otomian languages"}, // 279
    {"pal", "", "Pahlavi"}, // 280
    {"pau", "", "Palauan"}, // 281
    {"pli", "", "Pali"}, // 282
    {"pam", "", "Pampanga"}, // 283
    {"pag", "", "Pangasinan"}, // 284
    {"pan", "pa", "Panjabi"}, // 285
    {"pap", "", "Papiamento"}, // 286
    {"paa", "", "Papuan-Australian (Other)"}, // 287
    {"fas/per", "fa", "Persian"}, // 288
    {"peo", "", "Persian, Old (ca. 600-400 B.C.)"}, // 289
    {"phn", "", "Phoenician"}, // 290
    {"pol", "pl", "Polish"}, // 291
    {"pon", "", "Ponape"}, // 292
    {"por", "pt", "Portuguese"}, // 293
    {"pra", "", "Prakrit languages"}, // 294
    {"pro", "", "Provencal, Old (to 1500)"}, // 295
    {"pus", "ps", "Pushto"}, // 296
    {"que", "qu", "Quechua"}, // 297
    {"roh", "rm", "Rhaeto-Romance"}, // 298
    {"raj", "", "Rajasthani"}, // 299
    {"rar", "", "Rarotongan"}, // 300
    {"roa", "", "Romance (Other)"}, // 301
    {"ron/rum", "ro", "Romanian"}, // 302
    {"rom", "", "Romany"}, // 303
    {"run", "rn", "Rundi"}, // 304
    {"rus", "ru", "Russian"}, // 305
    {"sal", "", "Salishan languages"}, // 306
    {"sam", "", "Samaritan Aramaic"}, // 307
    {"smi", "", "Sami languages"}, // 308
    {"smo", "sm", "Samoan"}, // 309
    {"sad", "", "Sandawe"}, // 310
    {"sag", "sg", "Sango"}, // 311
    {"san", "sa", "Sanskrit"}, // 312
    {"srd", "", "Sardinian"}, // 313
    {"sco", "", "Scots"}, // 314
    {"sel", "", "Selkup"}, // 315
    {"sem", "", "Semitic (Other)"}, // 316
    {"", "sr", "Serbian"}, // 317
    {"scr", "sh", "Serbo-Croatian"}, // 318
    {"srr", "", "Serer"}, // 319
    {"shn", "", "Shan"}, // 320
    {"sna", "sn", "Shona"}, // 321
    {"sid", "", "Sidamo"}, // 322
    {"bla", "", "Siksika"}, // 323
    {"snd", "sd", "Sindhi"}, // 324
    {"sin", "si", "Singhalese"}, // 325
    {"sit", "", "Sino-Tibetan (Other)"}, // 326
    {"sio", "", "Siouan languages"}, // 327
    {"sla", "", "Slavic (Other)"}, // 328
    {"ssw", "ss", "Siswant"}, // 329
    {"slk/slo", "sk", "Slovak"}, // 330
    {"slv", "sl", "Slovenian"}, // 331
    {"sog", "", "Sogdian"}, // 332
    {"som", "so", "Somali"}, // 333
    {"son", "", "Songhai"}, // 334
    {"wen", "", "Sorbian languages"}, // 335
    {"nso", "", "Sotho, Northern"}, // 336
    {"sot", "st", "Sotho, Southern"}, // 337
    {"sai", "", "South American Indian (Other)"}, // 338
    {"esl/spa", "es", "Spanish"}, // 339
    {"suk", "", "Sukuma"}, // 340
    {"sux", "", "Sumerian"}, // 341
    {"sun", "su", "Sundanese"}, // 342
    {"sus", "", "Susu"}, // 343
    {"swa", "sw", "Swahili"}, // 344
    {"ssw", "", "Swazi"}, // 345
    {"sve/swe", "sv", "Swedish"}, // 346
    {"syr", "", "Syriac"}, // 347
    {"tgl", "tl", "Tagalog"}, // 348
    {"tah", "", "Tahitian"}, // 349
    {"tgk", "tg", "Tajik"}, // 350
    {"tmh", "", "Tamashek"}, // 351
    {"tam", "ta", "Tamil"}, // 352
    {"tat", "tt", "Tatar"}, // 353
    {"tel", "te", "Telugu"}, // 354
    {"ter", "", "Tereno"}, // 355
    {"tha", "th", "Thai"}, // 356
    {"bod/tib", "bo", "Tibetan"}, // 357
    {"tig", "", "Tigre"}, // 358
    {"tir", "ti", "Tigrinya"}, // 359
    {"tem", "", "Timne"}, // 360
    {"tiv", "", "Tiv"}, // 361
    {"tli", "", "Tlingit"}, // 362
    {"tog", "to", "Tonga (Nyasa)"}, // 363
    {"ton", "", "Tonga (Tonga Islands)"}, // 364
    {"tru", "", "Truk"}, // 365
    {"tsi", "", "Tsimshian"}, // 366
    {"tso", "ts", "Tsonga"}, // 367
    {"tsn", "tn", "Tswana"}, // 368
    {"tum", "", "Tumbuka"}, // 369
    {"tur", "tr", "Turkish"}, // 370
    {"ota", "", "Turkish, Ottoman (1500-1928)"}, // 371
    {"tuk", "tk", "Turkmen"}, // 372
    {"tyv", "", "Tuvinian"}, // 373
    {"twi", "tw", "Twi"}, // 374
    {"uga", "", "Ugaritic"}, // 375
    {"uig", "ug", "Uighur"}, // 376
    {"ukr", "uk", "Ukrainian"}, // 377
    {"umb", "", "Umbundu"}, // 378
    {"und", "", "Undetermined"}, // 379
    {"urd", "ur", "Urdu"}, // 380
    {"uzb", "uz", "Uzbek"}, // 381
    {"vai", "", "Vai"}, // 382
    {"ven", "", "Venda"}, // 383
    {"vie", "vi", "Vietnamese"}, // 384
    {"vol", "vo", "Volapuk"}, // 385
    {"vot", "", "Votic"}, // 386
    {"wak", "", "Wakashan languages"}, // 387
    {"wal", "", "Walamo"}, // 388
    {"war", "", "Waray"}, // 389
    {"was", "", "Washo"}, // 390
    {"cym/wel", "cy", "Welsh"}, // 391
    {"wol", "wo", "Wolof"}, // 392
    {"xho", "xh", "Xhosa"}, // 393
    {"sah", "", "Yakut"}, // 394
    {"yao", "", "Yao"}, // 395
    {"yap", "", "Yap"}, // 396
    {"yid", "yi", "Yiddish"}, // 397
    {"yor", "yo", "Yoruba"}, // 398
    {"zap", "", "Zapotec"}, // 399
    {"zen", "", "Zenaga"}, // 400
    {"zha", "za", "Zhuang"}, // 401
    {"zul", "zu", "Zulu"}, // 402
    {"zun", "", "Zuni"}, // 403
};

// Follows the number of rows, now 404 with indexes 0 to 403, so a new row needs no change here. It
// must stay below the array in this file: the header declares the array without a size, and sizeof
// works only once the rows are known. A row added at the end keeps existing indexes, while one put
// in the middle shifts all later ones and their numbered comments. A missing code has to be "" and
// not null, because hasLanguageID reads the column without a check; Croatian in row 86 has no
// three-letter code and is found by "hr" alone.
int const CLanguageID::g_nLangDescCount = static_cast<int>(sizeof(g_aLangDescs) / sizeof(g_aLangDescs[0]));

// One code and one English name per row. The lookup walks the rows in order and does not need them
// sorted, and they are not quite: "MN" in row 139 comes before "MM" in row 140, so a binary search
// would not work on this table as it stands. Former states keep their own rows beside their
// successors, such as "CS" in row 48 and "CZ" in row 53. "ZZ" is an ordinary row for an unknown
// country, so looking it up gives 244, whereas a code that is not listed gives -1. The id must not
// be null, since hasCountryID passes it straight to strcasecmp.
CLanguageID::SCountryDesc const CLanguageID::g_aCountryDescs[] = {
    {"AD", "Andorra"}, // 0
    {"AE", "United Arab Emirates"}, // 1
    {"AF", "Afghanistan"}, // 2
    {"AG", "Antigua and Barbuda"}, // 3
    {"AI", "Anguilla"}, // 4
    {"AL", "Albania"}, // 5
    {"AM", "Armenia"}, // 6
    {"AN", "Netherlands Antilles"}, // 7
    {"AO", "Angola"}, // 8
    {"AQ", "Antarctica"}, // 9
    {"AR", "Argentina"}, // 10
    {"AS", "American Samoa"}, // 11
    {"AT", "Austria"}, // 12
    {"AU", "Australia"}, // 13
    {"AW", "Aruba"}, // 14
    {"AZ", "Azerbaijan"}, // 15
    {"BA", "Bosnia and Herzegovina"}, // 16
    {"BB", "Barbados"}, // 17
    {"BD", "Bangladesh"}, // 18
    {"BE", "Belgium"}, // 19
    {"BF", "Burkina Faso"}, // 20
    {"BG", "Bulgaria"}, // 21
    {"BH", "Bahrain"}, // 22
    {"BI", "Burundi"}, // 23
    {"BJ", "Benin"}, // 24
    {"BM", "Bermuda"}, // 25
    {"BN", "Brunei Darussalam"}, // 26
    {"BO", "Bolivia"}, // 27
    {"BR", "Brazil"}, // 28
    {"BS", "Bahamas"}, // 29
    {"BT", "Bhutan"}, // 30
    {"BU", "Burma"}, // 31
    {"BV", "Bouvet Island"}, // 32
    {"BW", "Botswana"}, // 33
    {"BY", "Belarus"}, // 34
    {"BZ", "Belize"}, // 35
    {"CA", "Canada"}, // 36
    {"CC", "Cocos (Keeling) Islands"}, // 37
    {"CF", "Central African Republic"}, // 38
    {"CG", "Congo"}, // 39
    {"CH", "Switzerland"}, // 40
    {"CI", "Cote D'Ivoire (Ivory Coast)"}, // 41
    {"CK", "Cook Islands"}, // 42
    {"CL", "Chile"}, // 43
    {"CM", "Cameroon"}, // 44
    {"CN", "China"}, // 45
    {"CO", "Colombia"}, // 46
    {"CR", "Costa Rica"}, // 47
    {"CS", "Czechoslovakia"}, // 48
    {"CU", "Cuba"}, // 49
    {"CV", "Cape Verde"}, // 50
    {"CX", "Christmas Island"}, // 51
    {"CY", "Cyprus"}, // 52
    {"CZ", "Czech Republic"}, // 53
    {"DD", "German Democratic Republic"}, // 54
    {"DE", "Germany"}, // 55
    {"DJ", "Djibouti"}, // 56
    {"DK", "Denmark"}, // 57
    {"DM", "Dominica"}, // 58
    {"DO", "Dominican Republic"}, // 59
    {"DZ", "Algeria"}, // 60
    {"EC", "Ecuador"}, // 61
    {"EE", "Estonia"}, // 62
    {"EG", "Egypt"}, // 63
    {"EH", "Western Sahara"}, // 64
    {"ER", "Eritrea"}, // 65
    {"ES", "Spain"}, // 66
    {"ET", "Ethiopia"}, // 67
    {"FI", "Finland"}, // 68
    {"FJ", "Fiji"}, // 69
    {"FK", "Falkland Islands (Malvinas)"}, // 70
    {"FM", "Micronesia"}, // 71
    {"FO", "Faroe Islands"}, // 72
    {"FR", "France"}, // 73
    {"FX", "France, Metropolitan"}, // 74
    {"GA", "Gabon"}, // 75
    {"GB", "United Kingdom (Great Britain)"}, // 76
    {"GD", "Grenada"}, // 77
    {"GE", "Georgia"}, // 78
    {"GF", "French Guiana"}, // 79
    {"GH", "Ghana"}, // 80
    {"GI", "Gibraltar"}, // 81
    {"GL", "Greenland"}, // 82
    {"GM", "Gambia"}, // 83
    {"GN", "Guinea"}, // 84
    {"GP", "Guadeloupe"}, // 85
    {"GQ", "Equatorial Guinea"}, // 86
    {"GR", "Greece"}, // 87
    {"GS", "South Georgia and the South Sandwich Islands"}, // 88
    {"GT", "Guatemala"}, // 89
    {"GU", "Guam"}, // 90
    {"GW", "Guinea-Bissau"}, // 91
    {"GY", "Guyana"}, // 92
    {"HK", "Hong Kong"}, // 93
    {"HM", "Heard and McDonald Islands"}, // 94
    {"HN", "Honduras"}, // 95
    {"HR", "Croatia (Hrvatska)"}, // 96
    {"HT", "Haiti"}, // 97
    {"HU", "Hungary"}, // 98
    {"ID", "Indonesia"}, // 99
    {"IE", "Ireland"}, // 100
    {"IL", "Israel"}, // 101
    {"IN", "India"}, // 102
    {"IO", "British Indian Ocean Territory"}, // 103
    {"IQ", "Iraq"}, // 104
    {"IR", "Iran"}, // 105
    {"IS", "Iceland"}, // 106
    {"IT", "Italy"}, // 107
    {"JM", "Jamaica"}, // 108
    {"JO", "Jordan"}, // 109
    {"JP", "Japan"}, // 110
    {"KE", "Kenya"}, // 111
    {"KG", "Kyrgyzstan"}, // 112
    {"KH", "Cambodia"}, // 113
    {"KI", "Kiribati"}, // 114
    {"KM", "Comoros"}, // 115
    {"KN", "Saint Kitts and Nevis"}, // 116
    {"KP", "Korea (North)"}, // 117
    {"KR", "Korea (South)"}, // 118
    {"KW", "Kuwait"}, // 119
    {"KY", "Cayman Islands"}, // 120
    {"KZ", "Kazakhstan"}, // 121
    {"LA", "Laos"}, // 122
    {"LB", "Lebanon"}, // 123
    {"LC", "Saint Lucia"}, // 124
    {"LI", "Liechtenstein"}, // 125
    {"LK", "Sri Lanka"}, // 126
    {"LR", "Liberia"}, // 127
    {"LS", "Lesotho"}, // 128
    {"LT", "Lithuania"}, // 129
    {"LU", "Luxembourg"}, // 130
    {"LV", "Latvia"}, // 131
    {"LY", "Libya"}, // 132
    {"MA", "Morocco"}, // 133
    {"MC", "Monaco"}, // 134
    {"MD", "Moldova"}, // 135
    {"MG", "Madagascar"}, // 136
    {"MH", "Marshall Islands"}, // 137
    {"ML", "Mali"}, // 138
    {"MN", "Mongolia"}, // 139
    {"MM", "Myanmar"}, // 140
    {"MO", "Macau"}, // 141
    {"MP", "Northern Mariana Islands"}, // 142
    {"MQ", "Martinique"}, // 143
    {"MR", "Mauritania"}, // 144
    {"MS", "Montserrat"}, // 145
    {"MT", "Malta"}, // 146
    {"MU", "Mauritius"}, // 147
    {"MV", "Maldives"}, // 148
    {"MW", "Malawi"}, // 149
    {"MX", "Mexico"}, // 150
    {"MY", "Malaysia"}, // 151
    {"MZ", "Mozambique"}, // 152
    {"NA", "Namibia"}, // 153
    {"NC", "New Caledonia"}, // 154
    {"NE", "Niger"}, // 155
    {"NF", "Norfolk Island"}, // 156
    {"NG", "Nigeria"}, // 157
    {"NI", "Nicaragua"}, // 158
    {"NL", "Netherlands"}, // 159
    {"NO", "Norway"}, // 160
    {"NP", "Nepal"}, // 161
    {"NR", "Nauru"}, // 162
    {"NT", "Neutral Zone"}, // 163
    {"NU", "Niue"}, // 164
    {"NZ", "New Zealand"}, // 165
    {"OM", "Oman"}, // 166
    {"PA", "Panama"}, // 167
    {"PE", "Peru"}, // 168
    {"PF", "French Polynesia"}, // 169
    {"PG", "Papua New Guinea"}, // 170
    {"PH", "Philippines"}, // 171
    {"PK", "Pakistan"}, // 172
    {"PL", "Poland"}, // 173
    {"PM", "St. Pierre and Miquelon"}, // 174
    {"PN", "Pitcairn"}, // 175
    {"PR", "Puerto Rico"}, // 176
    {"PT", "Portugal"}, // 177
    {"PW", "Palau"}, // 178
    {"PY", "Paraguay"}, // 179
    {"QA", "Qatar"}, // 180
    {"RE", "Reunion"}, // 181
    {"RO", "Romania"}, // 182
    {"RU", "Russian Federation"}, // 183
    {"RW", "Rwanda"}, // 184
    {"SA", "Saudi Arabia"}, // 185
    {"SB", "Solomon Islands"}, // 186
    {"SC", "Seychelles"}, // 187
    {"SD", "Sudan"}, // 188
    {"SE", "Sweden"}, // 189
    {"SG", "Singapore"}, // 190
    {"SH", "St. Helena"}, // 191
    {"SI", "Slovenia"}, // 192
    {"SJ", "Svalbard and Jan Mayen Islands"}, // 193
    {"SK", "Slovak Republic"}, // 194
    {"SL", "Sierra Leone"}, // 195
    {"SM", "San Marino"}, // 196
    {"SN", "Senegal"}, // 197
    {"SO", "Somalia"}, // 198
    {"SR", "Suriname"}, // 199
    {"ST", "Sao Tome and Principe"}, // 200
    {"SU", "Union of Soviet Socialist Republics"}, // 201
    {"SV", "El Salvador"}, // 202
    {"SY", "Syria"}, // 203
    {"SZ", "Swaziland"}, // 204
    {"TC", "Turks and Caicos Islands"}, // 205
    {"TD", "Chad"}, // 206
    {"TF", "French Southern Territories"}, // 207
    {"TG", "Togo"}, // 208
    {"TH", "Thailand"}, // 209
    {"TJ", "Tajikistan"}, // 210
    {"TK", "Tokelau"}, // 211
    {"TM", "Turkmenistan"}, // 212
    {"TN", "Tunisia"}, // 213
    {"TO", "Tonga"}, // 214
    {"TP", "East Timor"}, // 215
    {"TR", "Turkey"}, // 216
    {"TT", "Trinidad and Tobago"}, // 217
    {"TV", "Tuvalu"}, // 218
    {"TW", "Taiwan"}, // 219
    {"TZ", "Tanzania"}, // 220
    {"UA", "Ukraine"}, // 221
    {"UG", "Uganda"}, // 222
    {"UM", "US Minor Outlying Islands"}, // 223
    {"US", "United States of America"}, // 224
    {"UY", "Uruguay"}, // 225
    {"UZ", "Uzbekistan"}, // 226
    {"VA", "Vatican City State (Holy See)"}, // 227
    {"VC", "Saint Vincent and the Grenadines"}, // 228
    {"VE", "Venezuela"}, // 229
    {"VG", "Virgin Islands (British)"}, // 230
    {"VI", "Virgin Islands (U.S.)"}, // 231
    {"VN", "Viet Nam"}, // 232
    {"VU", "Vanuatu"}, // 233
    {"WF", "Wallis and Futuna Islands"}, // 234
    {"WS", "Samoa"}, // 235
    {"YD", "Democratic Yemen"}, // 236
    {"YE", "Yemen"}, // 237
    {"YT", "Mayotte"}, // 238
    {"YU", "Yugoslavia"}, // 239
    {"ZA", "South Africa"}, // 240
    {"ZM", "Zambia"}, // 241
    {"ZR", "Zaire"}, // 242
    {"ZW", "Zimbabwe"}, // 243
    {"ZZ", "Unknown or unspecified country"}, // 244
};

// Now 245, for indexes 0 to 244. The country methods use it both as the loop limit and as the
// bound for an index from a caller, so it has to agree with the array; computing it from the
// array's size ensures that. Like the language count it must come after the rows, where the size
// of the array is known. Both counts are constant expressions, set before any constructor of a
// global object runs, so lookups work even during program start.
int const CLanguageID::g_nCountryDescCount = static_cast<int>(sizeof(g_aCountryDescs) / sizeof(g_aCountryDescs[0]));

} // namespace langid
