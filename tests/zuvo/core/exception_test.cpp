#include <clocale>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Exception.h"

using namespace zuvo;
using coretest::utf8;

namespace {

class CSubject : public CObject {};
class CWithoutObject {};

TEST(ExceptionRoots, ErrorFillsInDefaultsOnlyForNullTexts) {
    struct Case {
        char const* name;
        String text, type;
        char const* expectedText;
        char const* expectedType;
    } cases[] = {
        {"null", nil, nil, "Unspecified error", "Error"},
        {"empty", String(), String(), "", ""},
        {"given", String(L"disk full"), String(L"Disk error"), "disk full", "Disk error"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CError error(c.text, c.type);
        EXPECT_EQ(utf8(error.getText()), c.expectedText);
        EXPECT_EQ(utf8(error.getType()), c.expectedType);
        EXPECT_FALSE(error.getText()->isNull());
        EXPECT_FALSE(error.getType()->isNull());
    }
    // The root keeps what it is given, null strings included.
    CException root(nil, String(L"kind"));
    EXPECT_TRUE(root.getText()->isNull());
    EXPECT_EQ(utf8(root.getType()), "kind");
}

TEST(ExceptionRoots, ObjectErrorDescribesItsObject) {
    P<CSubject> subject = newObj<CSubject>();
    IBase const* object = subject.get();
    std::string described = "object: " + utf8(subject->toString());
    std::string classNamed = std::string("object class: ") + typeid(CWithoutObject).name();
    struct Case {
        char const* name;
        IBase const* object;
        std::type_info const* type;
        String text;
        std::string expectedText;
        std::type_info const* expectedType;
    } cases[] = {
        {"nothing", nullptr, nullptr, nil, "unknown object", nullptr},
        {"twice", object, nullptr, String(L"A %OBJECTDESC% B %OBJECTDESC%"),
         "A " + described + " B " + described, &typeid(CSubject)},
        {"type only", nullptr, &typeid(CWithoutObject), String(L"<%OBJECTDESC%>"), "<" + classNamed + ">",
         &typeid(CWithoutObject)},
        {"no placeholder", object, nullptr, String(L"plain"), "plain", &typeid(CSubject)},
        {"object and type", object, &typeid(IBase), nil, described, &typeid(IBase)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CObjectError error(c.object, c.type, c.text);
        EXPECT_EQ(utf8(error.getType()), "Object error");
        EXPECT_EQ(utf8(error.getText()), c.expectedText);
        EXPECT_EQ(error.getObject(), c.object);
        if (c.expectedType) {
            ASSERT_NE(error.getObjectType(), nullptr);
            EXPECT_EQ(*error.getObjectType(), *c.expectedType);
        } else {
            EXPECT_EQ(error.getObjectType(), nullptr);
        }
    }
    // The error keeps its object alive.
    EXPECT_EQ(subject->getRefCount(), 1);
    {
        CObjectError error(object, nullptr, nil);
        EXPECT_EQ(subject->getRefCount(), 2);
    }
    EXPECT_EQ(subject->getRefCount(), 1);
}

TEST(ExceptionRoots, MethodNotImplementedHasFixedEnglishText) {
    P<CSubject> subject = newObj<CSubject>();
    std::string described = "object: " + utf8(subject->toString());
    struct Case {
        String method;
        IBase const* object;
        std::type_info const* type;
        std::string expected;
    } cases[] = {
        {String(), nullptr, nullptr, "Method not implemented (): unspecified method."},
        {String(L"seek"), subject.get(), nullptr, "Method not implemented (" + described + "): seek."},
        {String("seek"), nullptr, &typeid(CSubject),
         std::string("Method not implemented (object class: ") + typeid(CSubject).name() + "): seek."},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.expected);
        CMethodNotImplementedError error(c.method, c.object, c.type);
        EXPECT_EQ(utf8(error.getText()), c.expected);
        EXPECT_EQ(utf8(error.getType()), "Object error");
        EXPECT_EQ(utf8(error.getMethod()), utf8(c.method));
    }
}

TEST(ExceptionRoots, CloneKeepsEveryFieldAndStartsAtOne) {
    P<CSubject> subject = newObj<CSubject>();
    std::vector<P<CException>> originals;
    originals.push_back(newObj<CException>(String(L"text"), String(L"type")));
    originals.push_back(newObj<CError>(String(L"error text"), nil));
    originals.push_back(newObj<CObjectError>(subject.get(), nullptr, String(L"about %OBJECTDESC%")));
    originals.push_back(newObj<CObjectError>(nullptr, &typeid(CSubject), nil));
    originals.push_back(newObj<CCastError>(subject.get(), typeid(IBase)));
    originals.push_back(newObj<CMethodNotImplementedError>(String(L"frob"), subject.get(), nullptr));
    for (P<CException> const& original : originals) {
        // Whatever the count of the source, the copy has its own.
        P<CException> extra = original;
        P<CException> clone = original->cloneException();
        SCOPED_TRACE(typeid(*original).name());
        ASSERT_NE(clone.get(), original.get());
        EXPECT_EQ(clone->getRefCount(), 1);
        EXPECT_EQ(typeid(*clone), typeid(*original));
        EXPECT_EQ(clone->getText().get(), original->getText().get());
        EXPECT_EQ(clone->getType().get(), original->getType().get());
        if (auto* objectError = dynamic_cast<CObjectError const*>(original.get())) {
            auto* clonedError = dynamic_cast<CObjectError const*>(clone.get());
            EXPECT_EQ(clonedError->getObject(), objectError->getObject());
            EXPECT_EQ(clonedError->getObjectType(), objectError->getObjectType());
        }
        if (auto* notImplemented = dynamic_cast<CMethodNotImplementedError const*>(original.get())) {
            EXPECT_EQ(dynamic_cast<CMethodNotImplementedError const*>(clone.get())->getMethod().get(),
                      notImplemented->getMethod().get());
        }
    }
}

TEST(ExceptionRoots, CloneOutlivesTheCaughtException) {
    P<CException> kept;
    try {
        throw CError(String(L"thrown"), nil);
    } catch (CException const& error) {
        kept = error.cloneException();
    }
    EXPECT_EQ(utf8(kept->getText()), "thrown");
    EXPECT_STREQ(kept->what(), "thrown");
}

// ---------------------------------------------------------------- what()

TEST(ExceptionWhat, CodePageTextIsReturnedInPlace) {
    std::setlocale(LC_ALL, "C.UTF-8");
    String codePage = toCPZ(String(L"already converted \u00fc"));
    CError error(codePage, nil);
    EXPECT_EQ(error.what(), reinterpret_cast<char const*>(codePage->getData()));
    EXPECT_STREQ(error.what(), "already converted \xc3\xbc");
}

TEST(ExceptionWhat, OtherTextsAreConvertedIntoTheThreadsBuffer) {
    std::setlocale(LC_ALL, "C.UTF-8");
    CError latin1(String("caf\xe9 cr\xe8me"), nil);
    CError wide(String(L"\u20ac"), nil);
    char const* first = latin1.what();
    EXPECT_STREQ(first, "caf\xc3\xa9 cr\xc3\xa8me");
    EXPECT_NE(first, reinterpret_cast<char const*>(latin1.getText()->getData()));
    // The next conversion on this thread overwrites the same buffer.
    char const* second = wide.what();
    EXPECT_EQ(second, first);
    EXPECT_STREQ(first, "\xe2\x82\xac");
}

TEST(ExceptionWhat, ThreadsGetIndependentBuffers) {
    std::setlocale(LC_ALL, "C.UTF-8");
    const int threadCount = 4;
    coretest::Barrier bothConverted(threadCount);
    std::vector<std::string> failures(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            std::string expected = "thread " + std::to_string(t) + " \xc3\xa4";
            std::wstring wide = L"thread " + std::to_wstring(t) + L" \u00e4";
            CError error(toStringObject(wide.c_str(), static_cast<int>(wide.size())), nil);
            for (int round = 0; round < 20; ++round) {
                char const* text = error.what();
                bothConverted.arriveAndWait();
                if (expected != text) failures[t] = text;
                bothConverted.arriveAndWait();
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < threadCount; ++t) EXPECT_EQ(failures[t], "") << "thread " << t;
}

} // namespace
