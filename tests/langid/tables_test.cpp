// The built-in language and country tables and their lookups.
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "langid/LanguageID.h"

using langid::CLanguageID;

namespace {

// Every language row, in order: its three-letter column, then "=" and its
// two-letter column when it has one.
char const* const languageRows =
    "abk=ab ace ach ada aar=aa afh afr=af afa aka akk alb/sqi=sq ale alg tut amh=am apa ara=ar arc arp "
    "arn arw arm/hye=hy art asm=as ath map ava ave awa aym=ay aze=az nah ban bat bal bam bai bad bnt bas "
    "bak=ba baq/eus=eu bej bem ben=bn ber bho bih=bh bik bin bis=bi bra bre=br bug bul=bg bua bur/mya=my "
    "bel=be cad car cat=ca cau ceb cel cai chg cha che chr chy chb chi/zho=zh chn cho chu chv cop cor "
    "cos=co cre mus crp cpe cpf cpp cus =hr ces/cze=cs dak dan=da del din div doi dra dua dut/nla=nl dum "
    "dyu dzo=dz efi egy eka elx eng=en enm ang esk epo=eo est=et ewe ewo fan fat fao=fo fij=fj fin=fi fiu "
    "fon fra/fre=fr frm fro fry=fy ful gaa gae/gdh glg=gl lug gay gez geo/kat=ka deu/ger=de gmh goh gem "
    "gil gon got grb grc ell/gre=el kal=kl grn=gn guj=gu hai hau=ha haw heb=he her hil him hin=hi hmo "
    "hun=hu hup iba ice/isl=is ibo ijo ilo inc ine ind=id ina=ia ine iku=iu ipk=ik ira gai/iri=ga sga mga "
    "iro ita=it jpn=ja jav/jaw=jv/jw jrb jpr kab kac kam kan=kn kau kaa kar kas=ks kaw kaz=kk kha khm=km "
    "khi kho kik kin=rw kir=ky kom kon kok kor=ko kpe kro kua kum kur=ku kru kus kut lad lah lam oci=oc "
    "lao=lo lat=la lav=lv ltz lez lin=ln lit=lt loz lub lui lun luo mac/mak=mk mad mag mai mak mlg=mg "
    "may/msa=ms mal mlt=ml man mni mno max mao/mri=mi mar=mr chm mah mwr mas myn men mic min mis moh "
    "mol=mo mkh lol mon=mn mos mul mun nau=na nav nde nbl ndo nep=ne new nic ssa niu non nai nor=no nno "
    "nub nym nya nyn nyo nzi oji ori=or orm=om osa oss oto pal pau pli pam pag pan=pa pap paa fas/per=fa "
    "peo phn pol=pl pon por=pt pra pro pus=ps que=qu roh=rm raj rar roa ron/rum=ro rom run=rn rus=ru sal "
    "sam smi smo=sm sad sag=sg san=sa srd sco sel sem =sr scr=sh srr shn sna=sn sid bla snd=sd sin=si sit "
    "sio sla ssw=ss slk/slo=sk slv=sl sog som=so son wen nso sot=st sai esl/spa=es suk sux sun=su sus "
    "swa=sw ssw sve/swe=sv syr tgl=tl tah tgk=tg tmh tam=ta tat=tt tel=te ter tha=th bod/tib=bo tig "
    "tir=ti tem tiv tli tog=to ton tru tsi tso=ts tsn=tn tum tur=tr ota tuk=tk tyv twi=tw uga uig=ug "
    "ukr=uk umb und urd=ur uzb=uz vai ven vie=vi vol=vo vot wak wal war was cym/wel=cy wol=wo xho=xh sah "
    "yao yap yid=yi yor=yo zap zen zha=za zul=zu zun ";

char const* const countryRows =
    "AD AE AF AG AI AL AM AN AO AQ AR AS AT AU AW AZ BA BB BD BE BF BG BH BI BJ BM BN BO BR BS BT BU BV "
    "BW BY BZ CA CC CF CG CH CI CK CL CM CN CO CR CS CU CV CX CY CZ DD DE DJ DK DM DO DZ EC EE EG EH ER "
    "ES ET FI FJ FK FM FO FR FX GA GB GD GE GF GH GI GL GM GN GP GQ GR GS GT GU GW GY HK HM HN HR HT HU "
    "ID IE IL IN IO IQ IR IS IT JM JO JP KE KG KH KI KM KN KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV "
    "LY MA MC MD MG MH ML MN MM MO MP MQ MR MS MT MU MV MW MX MY MZ NA NC NE NF NG NI NL NO NP NR NT NU "
    "NZ OM PA PE PF PG PH PK PL PM PN PR PT PW PY QA RE RO RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN "
    "SO SR ST SU SV SY SZ TC TD TF TG TH TJ TK TM TN TO TP TR TT TV TW TZ UA UG UM US UY UZ VA VC VE VG "
    "VI VN VU WF WS YD YE YT YU ZA ZM ZR ZW ZZ ";

std::vector<std::string> words(char const* text) {
    std::istringstream in(text);
    std::vector<std::string> result;
    for (std::string w; in >> w;) result.push_back(w);
    return result;
}

std::vector<std::string> codesOf(char const* column) {
    std::vector<std::string> result;
    std::string const text = column;
    if (text.empty()) return result;
    size_t start = 0;
    for (size_t slash; (slash = text.find('/', start)) != std::string::npos; start = slash + 1)
        result.push_back(text.substr(start, slash - start));
    result.push_back(text.substr(start));
    return result;
}

bool isLowerCode(std::string const& code, size_t length) {
    if (code.size() != length) return false;
    for (char c : code)
        if (c < 'a' || c > 'z') return false;
    return true;
}

} // namespace

TEST(LanguageTable, RowsInOrder) {
    std::vector<std::string> const rows = words(languageRows);
    ASSERT_EQ(404u, rows.size());
    ASSERT_EQ(404, CLanguageID::getLanguageCount());
    for (int i = 0; i < 404; ++i) {
        std::string const& row = rows[i];
        size_t const eq = row.find('=');
        std::string const three = row.substr(0, eq);
        std::string const two = eq == std::string::npos ? "" : row.substr(eq + 1);
        EXPECT_EQ(three, CLanguageID::getThreeCharLanguageIDs(i)) << i;
        EXPECT_EQ(two, CLanguageID::getTwoCharLanguageIDs(i)) << i;
        EXPECT_GT(strlen(CLanguageID::getLanguageName(i)), 1u) << i;
        for (std::string const& code : codesOf(CLanguageID::getThreeCharLanguageIDs(i)))
            EXPECT_TRUE(isLowerCode(code, 3)) << i << " " << code;
        for (std::string const& code : codesOf(CLanguageID::getTwoCharLanguageIDs(i)))
            EXPECT_TRUE(isLowerCode(code, 2)) << i << " " << code;
    }
}

TEST(LanguageTable, NamedRows) {
    struct Row {
        int index;
        char const* three;
        char const* two;
        char const* name;
    } const rows[] = {
        {0, "abk", "ab", "Abkhazian"},
        {86, "", "hr", "Croatian"},
        {104, "eng", "en", "English"},
        {131, "deu/ger", "de", "German"},
        {161, "ine", "", "Indo-European (Other)"},
        {164, "ine", "", " Interlingue"},
        {174, "jav/jaw", "jv/jw", "Javanese"},
        {222, "mac/mak", "mk", "Macedonian"},
        {226, "mak", "", "Makasar"},
        {317, "", "sr", "Serbian"},
        {329, "ssw", "ss", "Siswant"},
        {345, "ssw", "", "Swazi"},
        {403, "zun", "", "Zuni"},
    };
    for (Row const& row : rows) {
        EXPECT_STREQ(row.three, CLanguageID::getThreeCharLanguageIDs(row.index)) << row.index;
        EXPECT_STREQ(row.two, CLanguageID::getTwoCharLanguageIDs(row.index)) << row.index;
        EXPECT_STREQ(row.name, CLanguageID::getLanguageName(row.index)) << row.index;
    }
}

TEST(LanguageTable, FindLanguageWithID) {
    struct Case {
        char const* id;
        int row;
    } const cases[] = {
        {"DE", 131}, {"ger", 131}, {"Deu", 131}, {"jw", 174}, {"jv", 174}, {"JAW", 174},
        {"hr", 86}, {"sr", 317}, {"en", 104}, {"eng", 104}, {"abk", 0}, {"zun", 403},
        {"ine", 161}, {"mak", 222}, {"ssw", 329}, {"ss", 329}, {"sqi", 10}, {"sq", 10},
        {"e", -1}, {"engl", -1}, {"", -1}, {nullptr, -1}, {"xx", -1}, {"qqq", -1},
        {"j", -1}, {"jv/", -1}, {"/jw", -1}, {"v/j", -1}, {"de\xe4", -1},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.row, CLanguageID::findLanguageWithID(c.id)) << (c.id ? c.id : "null");
}

TEST(LanguageTable, EveryCodeFindsItsFirstRow) {
    std::map<std::string, int> first;
    for (int i = 0; i < CLanguageID::getLanguageCount(); ++i) {
        for (char const* column : {CLanguageID::getThreeCharLanguageIDs(i), CLanguageID::getTwoCharLanguageIDs(i)}) {
            for (std::string const& code : codesOf(column)) {
                first.emplace(code, i);
                EXPECT_TRUE(CLanguageID::hasLanguageID(i, code.c_str())) << i << " " << code;
                std::string upper = code;
                for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
                EXPECT_TRUE(CLanguageID::hasLanguageID(i, upper.c_str())) << i << " " << upper;
            }
        }
    }
    for (auto const& entry : first)
        EXPECT_EQ(entry.second, CLanguageID::findLanguageWithID(entry.first.c_str())) << entry.first;
}

TEST(LanguageTable, HasLanguageIDWantsAWholeCodeOfTheRightColumn) {
    struct Case {
        int index;
        char const* id;
        bool has;
    } const cases[] = {
        {174, "jw", true}, {174, "JV", true}, {174, "jaw", true}, {174, "ja", false},
        {10, "alb", true}, {10, "sqi", true}, {10, "lb/", false}, {10, "sq", true},
        {131, "ge", false}, {131, "deu/", false}, {131, "de", true}, {86, "hr", true},
        {86, "hrv", false}, {1, "ab", false}, {0, "ab", true}, {0, "", false},
        {0, nullptr, false}, {-1, "ab", false}, {404, "zun", false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.has, CLanguageID::hasLanguageID(c.index, c.id)) << c.index << " " << (c.id ? c.id : "null");
}

TEST(CountryTable, RowsInOrder) {
    std::vector<std::string> const rows = words(countryRows);
    ASSERT_EQ(245u, rows.size());
    ASSERT_EQ(245, CLanguageID::getCountryCount());
    for (int i = 0; i < 245; ++i) {
        EXPECT_EQ(rows[i], CLanguageID::getCountryID(i)) << i;
        EXPECT_GT(strlen(CLanguageID::getCountryName(i)), 1u) << i;
        // The ids are unique, so each finds its own row, in either case.
        std::string lower = rows[i];
        for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
        EXPECT_EQ(i, CLanguageID::findCountryWithID(rows[i].c_str()));
        EXPECT_EQ(i, CLanguageID::findCountryWithID(lower.c_str()));
        EXPECT_TRUE(CLanguageID::hasCountryID(i, lower.c_str()));
    }
}

TEST(CountryTable, NamedRowsAndLookups) {
    struct Row {
        char const* id;
        char const* name;
    } const rows[] = {
        {"BU", "Burma"}, {"CS", "Czechoslovakia"}, {"DD", "German Democratic Republic"},
        {"DE", "Germany"}, {"FX", "France, Metropolitan"}, {"GB", "United Kingdom (Great Britain)"},
        {"NT", "Neutral Zone"}, {"SU", "Union of Soviet Socialist Republics"}, {"TP", "East Timor"},
        {"US", "United States of America"}, {"YD", "Democratic Yemen"}, {"YU", "Yugoslavia"},
        {"ZR", "Zaire"}, {"ZZ", "Unknown or unspecified country"},
    };
    for (Row const& row : rows) {
        int const index = CLanguageID::findCountryWithID(row.id);
        ASSERT_GE(index, 0) << row.id;
        EXPECT_STREQ(row.name, CLanguageID::getCountryName(index)) << row.id;
    }
    struct Case {
        char const* id;
        int row;
    } const cases[] = {
        {"us", 224}, {"ZZ", 244}, {"AD", 0}, {"MN", 139}, {"MM", 140},
        {"USA", -1}, {"U", -1}, {"", -1}, {nullptr, -1}, {"U S", -1},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.row, CLanguageID::findCountryWithID(c.id)) << (c.id ? c.id : "null");
    EXPECT_FALSE(CLanguageID::hasCountryID(0, nullptr));
}

TEST(Tables, IndexesOutsideGiveEmptyTexts) {
    for (int index : {-1, 404, 100000}) {
        EXPECT_STREQ("", CLanguageID::getThreeCharLanguageIDs(index));
        EXPECT_STREQ("", CLanguageID::getTwoCharLanguageIDs(index));
        EXPECT_STREQ("", CLanguageID::getLanguageName(index));
    }
    for (int index : {-1, 245, 100000}) {
        EXPECT_STREQ("", CLanguageID::getCountryID(index));
        EXPECT_STREQ("", CLanguageID::getCountryName(index));
        EXPECT_FALSE(CLanguageID::hasCountryID(index, "AD"));
    }
}
