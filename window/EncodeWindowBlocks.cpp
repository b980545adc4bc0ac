// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// encode-window-blocks OUTPUT: writes Window1Blocks' definitions, each
// block as Window1Properties encodes it, into the C++ file OUTPUT. Run by
// the build.
#include "ControlPair.h"
#include "Window1Properties.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

// Every byte as a three-digit octal escape: no byte can run into the next.
QByteArray literal(const QByteArray &block)
{
    QByteArray text = "\"";
    for (const char byte : block)
        text += '\\' + QByteArray::number(static_cast<unsigned char>(byte), 8).rightJustified(3, '0');
    return text + '"';
}

QByteArray view(const QByteArray &block)
{
    return "QByteArrayView(" + literal(block) + ", " + QByteArray::number(block.size()) + ")";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: encode-window-blocks OUTPUT\n");
        return 2;
    }
    using padbinder::Window1Properties;
    QByteArray labels;
    QByteArray popupMenus;
    for (const padbinder::ControlPair &pair : padbinder::kControlPairs) {
        labels += "        " + view(Window1Properties::label(pair)) + ",\n";
        popupMenus += "        " + view(Window1Properties::popupMenu(pair)) + ",\n";
    }
    const QByteArray source = "// Written by encode-window-blocks from Window1Properties when the program\n"
                              "// is built. Do not edit.\n"
                              "#include \"window/Window1Blocks.h\"\n\n"
                              "#include <array>\n\n"
                              "namespace padbinder {\n\n"
                              "QByteArrayView Window1Blocks::window()\n{\n    return "
                              + view(Window1Properties::window())
                              + ";\n}\n\n"
                                "QByteArrayView Window1Blocks::label(std::size_t pair)\n{\n"
                                "    static constexpr std::array kBlocks{\n"
                              + labels
                              + "    };\n    return kBlocks.at(pair);\n}\n\n"
                                "QByteArrayView Window1Blocks::popupMenu(std::size_t pair)\n{\n"
                                "    static constexpr std::array kBlocks{\n"
                              + popupMenus
                              + "    };\n    return kBlocks.at(pair);\n}\n\n"
                                "QByteArrayView Window1Blocks::bevelButton()\n{\n    return "
                              + view(Window1Properties::bevelButton()) + ";\n}\n\n} // namespace padbinder\n";

    // Rewritten only when it changes, so that nothing is rebuilt for nothing.
    QFile current(QFile::decodeName(argv[1]));
    if (current.open(QIODevice::ReadOnly) && current.readAll() == source)
        return 0;
    current.close();
    QSaveFile output(QFile::decodeName(argv[1]));
    if (!output.open(QIODevice::WriteOnly) || output.write(source) != source.size() || !output.commit()) {
        std::fprintf(stderr, "encode-window-blocks: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
