#include "encoder/Arguments.h"

namespace vencore {

Request ParseArguments(const std::vector<std::string>& arguments)
{
    std::size_t inputFlag = arguments.size();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "-i") {
            inputFlag = i;
            break;
        }
    }
    if (inputFlag == arguments.size())
        return ArgumentError{"No input file given. Usage: vencore.dll -i <input> | -y -i <input> [options] <output>"};
    if (inputFlag + 1 >= arguments.size())
        return ArgumentError{"Missing argument for option 'i'."};

    ConversionRequest conversion;
    conversion.input = arguments[inputFlag + 1];
    for (std::size_t i = 0; i < inputFlag; ++i) {
        if (arguments[i] == "-y")
            conversion.overwrite = true;
        else
            conversion.options.push_back(arguments[i]);
    }

    const std::size_t afterInput = inputFlag + 2;
    if (afterInput == arguments.size()) {
        if (!conversion.options.empty())
            return ArgumentError{"No output file given after the options."};
        return ProbeRequest{conversion.input};
    }

    conversion.output = arguments.back();
    for (std::size_t i = afterInput; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-i")
            return ArgumentError{"Only one input file is supported."};
        // A "-y" here came with the profile's options, which must not decide whether an
        // existing file is replaced: it stays among them, where the allow-list refuses it.
        conversion.options.push_back(arguments[i]);
    }
    return conversion;
}

}  // namespace vencore
